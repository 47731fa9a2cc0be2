#pragma once

class QApplication;
class QWidget;

// A NUL that comes into a text field (pasted, dropped, set by a dead key)
// is dropped at once: the server refuses every text that holds one, so a
// search, a save or a login attempt with it would fail, and the login
// log's row of that attempt with it. The other control characters are the
// business of whoever reads the field.
namespace TextInputFilter {

// Every line edit and plain text edit of the program, as it is first
// polished.
void installOnApplication(QApplication& app);
// One field, or every such field inside a window; a field is watched once.
void watch(QWidget* fieldOrWindow);

}
