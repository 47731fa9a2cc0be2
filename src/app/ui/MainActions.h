#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

struct TBeall;

// Every command of the main window, in one table: name, caption, shortcut,
// hint, image, the right it needs and the message shown without it. The
// menus, tool bars and pop-up menus below only name the actions.
enum class MainRight { None, Rendszergazda, Iras, LehetB, LehetS };

struct MainActionDef {
    QString name;
    QString caption;
    QKeySequence shortcut;
    QString hint;
    QString icon;
    MainRight right = MainRight::None;
    QString rightMessage;
    QString radioGroup; // actions of one group are checked one at a time
};

namespace MainActions {

const QList<MainActionDef>& table();
const MainActionDef* find(const QString& name);
bool hasRight(const TBeall& b, MainRight right);

// Menu bar: each menu's title, object name and entries. An entry is an
// action name, "-" for a separator, ">Title" opens a submenu and "<" ends it.
struct MenuDef {
    QString title;
    QString objectName;
    QStringList entries;
};
const QList<MenuDef>& menuBar();

// Tool bars and pop-up menus, as lists of the same kind of entries; on a
// tool bar "[Caption|icon" opens a drop-down button and "]" ends it.
QStringList topToolBar();
QStringList storeToolBar();
QStringList workerToolBar();
QStringList holdingsToolBar();
QStringList movementToolBar();
QStringList storePopup();
QStringList workerPopup();
QStringList movementPopup();
QStringList holdingsPopup();
// The pop-up menu of the picture strips of the store and workers panels.
QStringList picturePopup();

inline QString noRightExclamation() { return QStringLiteral("Nincs jogosultság a művelethez!"); }
inline QString noRightPeriod() { return QStringLiteral("Nincs jogosultság a művelethez."); }
inline QString noRightFunction() { return QStringLiteral("Nincs jogosultság a funkcióhoz."); }

}
