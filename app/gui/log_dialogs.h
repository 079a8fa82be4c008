#pragma once

#include <QString>

class QWidget;

namespace fazorys {

// The modal dialogs of "Otwórz" and "Zapisz"; an empty path is a cancel.
QString ChooseLogToOpen(QWidget *parent);
QString ChooseLogToSave(QWidget *parent);

} // namespace fazorys
