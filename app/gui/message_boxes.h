#pragma once

#include "text/errors.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace fazorys {

// The default error box: error icon, the application's title, the message
// with its full-stop rule, one OK button. Modal. While one is open, a
// further error ends its handler without a second box over the first.
void ShowErrorBox(QWidget *parent, const QString &message);

// Runs `work` now when no modal box or dialog is open, else once the last
// of them has closed (dropped if `context` is gone by then). For repaints
// that come from the event loop and may show an error box.
void RunWhenNoModalBox(QObject *context, std::function<void()> work);

// The question of command C: "Jesteś pewny?" with Yes, No and Cancel, Yes the
// default, Esc and closing the box answering Cancel, centred on the screen.
// True only for Yes.
bool AskClearConfirmation();

} // namespace fazorys
