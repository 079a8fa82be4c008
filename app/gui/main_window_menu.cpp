// The diagram's context menu (labels, export, copy, fit, angle markers,
// links) and the window's shortcuts: the actions and what each runs.
#include "app/gui/main_window.h"

#include "app/gui/angle_dialog.h"
#include "app/gui/diagram_view.h"
#include "app/gui/picture_export.h"

#include <QAction>

namespace fazorys {

// Creates the diagram's menu actions and the window's shortcuts and connects each to the method
// that does the work. The undo history and the chooser callables are set up here too, so this has
// to run before a step is recorded or an export asked for. It must also come before Retranslate,
// which sets the texts through these action pointers.
void TForm1::BuildActions()
{
    // RecordStep, Undo and Redo use this pointer without a null check.
    m_undo = std::make_unique<UndoHistory>(m_session.log());
    m_chooseExport = [this] { return ChooseExportPath(this, QStringLiteral("wykres.png")); };
    m_chooseAnimation = [this] { return ChooseAnimationPath(this, QStringLiteral("wykres.gif")); };

    // Their texts are put in by Retranslate.
    labelsAction = new QAction(this);
    labelsAction->setCheckable(true); // off at every start
    exportAction = new QAction(this);
    exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    gifExportAction = new QAction(this);
    copyAction = new QAction(this);
    fitAction = new QAction(this);
    labelValuesAction = new QAction(this);
    labelValuesAction->setCheckable(true); // off at every start
    angleAction = new QAction(this);
    clearAnglesAction = new QAction(this);
    m_chooseAngle = [this](const QStringList &names) { return AskAngleMarker(this, names); };
    linkAction = new QAction(this);
    linkAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    pageUrlAction = new QAction(this);
    // The order of this list is the order of the menu, because the context menu shows the widget's
    // own actions.
    for (QAction *action : {labelsAction, labelValuesAction, exportAction, gifExportAction, copyAction, fitAction,
                            angleAction, clearAnglesAction, linkAction, pageUrlAction})
        w->addAction(action);
    w->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Also added to the window, so their keys work wherever the focus is in it.
    for (QAction *action : {exportAction, linkAction}) {
        addAction(action);
        action->setShortcutContext(Qt::WindowShortcut);
    }

    // Redraws on a change from code as well as from the menu, and records no undo step;
    // CaptureState does not hold the label switches.
    connect(labelsAction, &QAction::toggled, this, [this] { Guarded([this] { RedrawDiagram(); }); });
    connect(exportAction, &QAction::triggered, this, [this] { ExportDiagram(); });
    connect(gifExportAction, &QAction::triggered, this, [this] { ExportAnimation(); });
    connect(copyAction, &QAction::triggered, this, [this] { CopyDiagram(); });
    connect(fitAction, &QAction::triggered, this, [this] { FitScales(); });
    connect(linkAction, &QAction::triggered, this, [this] { CopyLink(); });
    connect(pageUrlAction, &QAction::triggered, this, [this] { AskPageUrl(); });
    connect(labelValuesAction, &QAction::toggled, this, [this] { Guarded([this] { RedrawDiagram(); }); });
    connect(angleAction, &QAction::triggered, this, [this] { MarkAngle(); });
    connect(clearAnglesAction, &QAction::triggered, this, [this] { ClearAngleMarkers(); });

    // These actions belong to the window alone, so they never appear in the diagram's menu.
    const auto shortcut = [this](const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    shortcut({QKeySequence::Undo}, [this] { Undo(); });
    // Both redo combinations share one action.
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, [this] { Redo(); });
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { BitBtn2Click(); });
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { BitBtn1Click(); });
    // Without this the window would get no drag or drop events.
    setAcceptDrops(true);
}

} // namespace fazorys
