/*
 * Shows the quantities of marked phasor pairs as text and draws the triangles of one chosen pair.
 * ShowDiagramState stores the table and settings, works out the pairs and refills the list;
 * RedrawPicture then paints the chosen pair into a canvas and hands its image to the view. A new
 * choice, a resize or a change of pixel ratio goes straight to RedrawPicture and uses the stored
 * pairs. The export repeats the last painted settings at another pixel ratio.
 */
#include "app/gui/calculations_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/message_boxes.h"
#include "app/gui/qt_text.h"
#include "app/gui/screen_place.h"
#include "model/angle_markers.h"
#include "view/scaled_canvas.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace fazorys {

namespace {

constexpr QPoint kDesignedPlace(420, 120);
constexpr QSize kDesignedSize(820, 640);

// The style hint makes Qt look for another typewriter font where the named one is not installed,
// so columns in the text still line up.
QFont MonospaceFont()
{
    QFont font(QStringLiteral("Liberation Mono")); // the log's font
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(16);
    return font;
}

} // namespace

// Builds the controls, connects them, and ends by showing the still empty state, which leaves just
// the hint label visible. The controls are children of the window and are deleted with it.
CalculationsWindow::CalculationsWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("calculationsWindow"));
    quantitiesText = new QPlainTextEdit(this);
    quantitiesText->setObjectName(QStringLiteral("quantitiesText"));
    quantitiesText->setReadOnly(true);
    quantitiesText->setFont(MonospaceFont());
    quantitiesText->setLineWrapMode(QPlainTextEdit::NoWrap);
    pairList = new QComboBox(this);
    pairList->setObjectName(QStringLiteral("pairList"));
    noPairLabel = new QLabel(this);
    noPairLabel->setObjectName(QStringLiteral("noPairLabel"));
    noPairLabel->setWordWrap(true);
    noPairLabel->setAlignment(Qt::AlignCenter);
    trianglesView = new DiagramView(this);
    trianglesView->setObjectName(QStringLiteral("trianglesView"));
    trianglesView->setMinimumSize(200, 120);

    // The picture gets three times the text's stretch; the hint takes the room when the other
    // controls are hidden.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(quantitiesText, 1);
    layout->addWidget(pairList);
    layout->addWidget(trianglesView, 3);
    layout->addWidget(noPairLabel, 1);

    exportAction = new QAction(this);
    trianglesView->addAction(exportAction);
    // With this policy a right click on the picture opens a menu made of the view's own actions.
    trianglesView->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(exportAction, &QAction::triggered, this, &CalculationsWindow::ExportTriangles);
    // The default chooser; setExportChooser can put another in its place.
    m_chooseExport = [this] { return ChooseExportPath(this, QStringLiteral("trojkaty.png")); };

    connect(pairList, &QComboBox::currentIndexChanged, this, [this] { RedrawPicture(); });
    connect(trianglesView, &DiagramView::resized, this, [this] { RedrawPicture(); });
    connect(trianglesView, &DiagramView::pixelRatioChanged, this, [this] { RedrawPicture(); });
    resize(kDesignedSize);
    move(kDesignedPlace);
    Retranslate();
    ShowDiagramState(m_table, m_settings);
}

// Sets only the fixed texts. The words inside the quantities come from the settings, so they
// change with the next ShowDiagramState.
void CalculationsWindow::Retranslate()
{
    setWindowTitle(Tr("Obliczenia"));
    exportAction->setText(Tr("Eksportuj obraz…"));
    noPairLabel->setText(Tr("Zaznacz kąt między napięciem a prądem („Zaznacz kąt…”), aby zobaczyć obliczenia."));
}

void CalculationsWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends this event when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

// Works once: later calls return early, so the window stays where the user has moved it.
void CalculationsWindow::PlaceOnFirstShow(QScreen *screen)
{
    if (m_placed)
        return;
    m_placed = true;
    OpenInsideScreen(*this, kDesignedPlace, kDesignedSize, screen);
}

// The constructor passes the window's own members here, so the parameters may be the same objects
// as m_table and m_settings.
void CalculationsWindow::ShowDiagramState(const VectorTable &table, const DiagramSettings &settings)
{
    m_table = table;
    m_settings = settings;
    m_pairs = MarkedPairQuantities(m_table, ResolveMarkers(m_table, settings.angleMarkers), settings.values);
    quantitiesText->setPlainText(
        FromUtf8(QuantitiesText(m_table, m_pairs, settings.decimalSeparator, settings.characterWords)));

    // The list names each pair by its text's first line.
    QStringList names;
    for (const PairQuantities &pair : m_pairs) {
        const QString text =
            FromUtf8(PairQuantitiesText(m_table, pair, settings.decimalSeparator, settings.characterWords));
        names << text.section(QLatin1Char('\n'), 0, 0);
    }
    // The choice is kept by its place in the list, not by its name. With index 2 chosen, a new
    // list of two pairs falls back to 0, and an empty one to -1.
    const int chosen = pairList->currentIndex();
    // Clearing and filling the list would emit currentIndexChanged and redraw halfway through;
    // with signals blocked the picture is drawn once, at the end.
    pairList->blockSignals(true);
    pairList->clear();
    pairList->addItems(names);
    pairList->setCurrentIndex(chosen >= 0 && chosen < names.size() ? chosen : (names.isEmpty() ? -1 : 0));
    pairList->blockSignals(false);

    const bool any = !m_pairs.empty();
    quantitiesText->setVisible(any);
    pairList->setVisible(any);
    trianglesView->setVisible(any);
    noPairLabel->setVisible(!any);
    RedrawPicture();
}

// Without a valid choice the last picture and its settings stay as they are; ShowDiagramState
// hides the view when there are no pairs.
void CalculationsWindow::RedrawPicture()
{
    const int chosen = pairList->currentIndex();
    if (chosen < 0 || chosen >= static_cast<int>(m_pairs.size()))
        return;
    TrianglesSettings settings = TrianglesSettingsFrom(m_settings);
    settings.width = trianglesView->width();
    settings.height = trianglesView->height();
    settings.pixelRatio = DevicePixelRatioOf(*trianglesView); // sharp on a high-density screen
    // The canvas is measured in device pixels, the settings in the control's pixels. It is resized
    // only when the device size differs, so choosing another pair reuses it.
    const QSize device(ScaledPixels(settings.width, settings.pixelRatio),
                       ScaledPixels(settings.height, settings.pixelRatio));
    if (m_canvas.image().size() != device)
        m_canvas.resize(device.width(), device.height());
    // Kept so that an export draws with the size and settings of the picture on screen.
    m_paintedSettings = settings;
    fazorys::RedrawTriangles(m_pairs[static_cast<std::size_t>(chosen)], settings, m_canvas);
    trianglesView->setImage(m_canvas.image(), settings.pixelRatio);
}

void CalculationsWindow::ExportTriangles()
{
    const int chosen = pairList->currentIndex();
    if (chosen < 0 || chosen >= static_cast<int>(m_pairs.size()))
        return;
    // A copy, so the drawing below does not depend on m_pairs staying unchanged while a file is
    // being chosen.
    const PairQuantities pair = m_pairs[static_cast<std::size_t>(chosen)];
    ExportPicture(this, m_chooseExport, m_paintedSettings.width, m_paintedSettings.height,
                  [this, pair](Canvas &canvas, double ratio) {
                      // Only the pixel ratio differs from the screen; the layout keeps its width
                      // and height.
                      TrianglesSettings settings = m_paintedSettings;
                      settings.pixelRatio = ratio;
                      fazorys::RedrawTriangles(pair, settings, canvas);
                  });
}

} // namespace fazorys
