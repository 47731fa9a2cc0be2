#pragma once

class IniFile;
class QWidget;

// The language file on a window's texts. The window's section is named
// after its object name; each element is addressed by its own object name:
//   Caption                  the window's caption
//   aName.Caption / .Hint    an action (and so its buttons and menu items)
//   Name.Caption             a group box with a title, a label, a button,
//                            a check box, a page of a tab widget, a menu
//                            (its hint follows the caption), a radio group
//   Name.Item<n>             choice n of a radio group, from 0
//   Name[<i>].Caption        title of column i of a data grid, from 0
// A radio group is a group box whose radio buttons are its choices; with
// the property "dataBound" set its caption is not written out. A label with
// the property "languageSkip" set (one that shows data) is left alone.
namespace WindowLanguage {

// Reads every text of the window from the file, the current text being the
// default, so an absent key leaves the text as it is.
void read(QWidget* window, const IniFile& file);
// Writes the window's current texts, replacing what the file holds; menus
// and the caption of a data-bound radio group are not written. The caption
// is written only when the window's section is new.
void write(QWidget* window, IniFile& file);

// What the settings ask for: read, write out or nothing, for a window the
// language file covers.
void apply(QWidget* window);

// Applies the language file to every covered window when it is first shown,
// once for the whole program.
void installOnApplication();

}
