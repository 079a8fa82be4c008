#pragma once

#include <QString>

class QWidget;

namespace fazorys {

// The caption of the error box: the application's title.
inline constexpr const char *kApplicationTitle = "Fazorys";

// The default error box: error icon, the application's title, the message
// with its full-stop rule, one OK button. Modal.
void ShowErrorBox(QWidget *parent, const QString &message);

// The question of command C: "Jesteś pewny?" with Yes, No and Cancel, Yes the
// default, Esc and closing the box answering Cancel, centred on the screen.
// True only for Yes.
bool AskClearConfirmation();

} // namespace fazorys
