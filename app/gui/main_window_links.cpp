// Links that carry the diagram: the link copied to the clipboard and the
// page address it names, kept in the user's settings.
#include "app/gui/main_window.h"

#include "app/gui/qt_text.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "app/gui/user_settings.h"
#include "model/share_link.h"
#include "view/panel_link.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>

namespace fazorys {

namespace {

// Builds a link from the log, the current settings and the panel's controls, and puts it on the
// clipboard. The page address in it is read from the user's settings at each copy, so a change
// made through AskPageUrl takes effect with the next link.
const QString kPageUrlKey = QStringLiteral("share/pageUrl");

} // namespace

QString TForm1::PageUrl()
{
    // The default is used only while no address has been stored.
    return UserSettings().value(kPageUrlKey, QString::fromLatin1(kDefaultPageUrl)).toString();
}

void TForm1::SetPageUrl(const QString &url)
{
    UserSettings().setValue(kPageUrlKey, url);
}

void TForm1::CopyLink()
{
    Guarded([this] {
        const ShareLink link = PanelLink(m_session.log().Text(), CurrentSettings(), SpinEdit1->text().toStdString(),
                                         UpDown1->position(), UpDown2->position());
        QApplication::clipboard()->setText(QString::fromStdString(MakeShareUrl(PageUrl().toStdString(), link)));
    });
}

void TForm1::AskPageUrl()
{
    bool ok = false;
    const QString url = QInputDialog::getText(this, Tr("Adres strony"), Tr("Adres strony w linkach:"),
                                              QLineEdit::Normal, PageUrl(), &ok)
                            .trimmed();
    // Cancelled or blank input leaves the stored address alone.
    if (ok && !url.isEmpty())
        SetPageUrl(url);
}

} // namespace fazorys
