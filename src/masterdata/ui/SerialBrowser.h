#pragma once

#include "store/ui/ListWindow.h"

// What the serial-number finder and history windows share: a header naming
// the item, a grid sorted by a click on a column title, and the print and
// export actions of the list shown.
class SerialBrowser : public ListWindow
{
    Q_OBJECT
public:
    bool openList();
    // The heading and subtitle the print and export actions give the list.
    QString printHeading() const;
    QString exportSubtitle() const;
    QString printTitle() const { return m_printTitle; }

public Q_SLOTS:
    void titleClicked(int column) override;
    // The list through the grid print, on the printer or in the preview.
    void printList(bool print);
    void exportDelimited();
    void exportHtml();

protected:
    SerialBrowser(const QString& objectName, const QString& caption, const QString& printTitle,
                  const QString& htmlTitle, QWidget* parent);
    // The ORDER BY expression of a column's field.
    virtual QString orderExpression(const QString& field) const { return field; }

private:
    QString m_printTitle;
    QString m_htmlTitle;
};
