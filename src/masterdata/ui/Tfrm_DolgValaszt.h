#pragma once

#include "store/ui/ListWindow.h"

// The worker picker: the undeleted workers or groups, searched or filtered
// by the typed text, sorted by a click on a column title.
class Tfrm_DolgValaszt : public ListWindow
{
    Q_OBJECT
public:
    Tfrm_DolgValaszt(bool groups, const QString& caption, QWidget* parent = nullptr);

    // Opens the list on the given holder (none for -1).
    bool openList(int dolgozo);
    // The holder chosen with "Választ"; -1 when the list was empty.
    int chosen() const { return m_chosen; }

public Q_SLOTS:
    void acceptRow();
    void titleClicked(int column) override;

protected:
    void filter(const QString& text) override;
    void searchModeChosen() override;

private:
    bool m_groups;
    int m_chosen = -1;
};

// The worker picker. kind: 0 workers, 1 groups, -1 ask first with
// SelectDolgozoTipus. Returns the chosen dolgozo, or -1 on cancel.
int SelectDolgozo(int dolgozo, int kind, const QString& caption);
