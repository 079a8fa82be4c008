// The page: the main window's panel and diagram over the core compiled to
// WebAssembly. The core does the work (commands, log, replay, pictures,
// listing, texts); the modules wire the controls to it as the window does:
//   core.js       loads the core, shared by all
//   i18n.js       the language in force and its catalog: t()
//   state.js      what the modules share: the panel's controls and settings,
//                 the separator, the labels' switch, whether an open runs
//   panel.js      the panel's handlers and the undo of their changes
//   repaint.js    the diagram and listing, the error box
//   log_box.js    the log box
//   log_view.js   the log box of a large log: only the rows in sight
//   history.js    the command line's history
//   open.js       save, open and replay
//   waveforms.js  the waveforms' tool window
//   context_menus.js  the diagram's and the waveforms' context menus
//   picture.js    the diagram's PNG, the pictures copied
//   fit.js        fitting the scales
//   keys.js       the command line's keys and the shortcuts
//   drop.js       dropped files
//   link.js       links that carry the log and the settings
//   export.js     the pictures' SVG and PDF files
//   angles.js     angle markers and value labels in the diagram's menu
//   calculations.js  peak or RMS values, and the quantities' panel
//   three_phase.js   the three-phase set's box
//   animation.js  the animation of ωt in both pictures' menus and keys
//   menu.js       the context menu's keys, long press and Menu key
//   layout.js     the narrow layout's command box above the keyboard
//   examples.js   the examples offered on a first visit
//   pinch.js      pinching the diagram steps the scales
//   status.js     the status line under the panel's controls
//   dialogs.js    the modal boxes
//   controls.js   the up-downs and the spin box
//   undo.js       the steps of the undo
//   test_api.js   window.fazorys for the tests
// The modules import each other as a tree and only define things when they
// load; this module loads the core, has every module set up its controls and
// listeners, and starts the page.
import { initAnimation } from './animation.js';
import { initAngles } from './angles.js';
import { initCalculations } from './calculations.js';
import { addLanguageItems, initContextMenus } from './context_menus.js';
import { $, loadCore, module } from './core.js';
import { initDrop } from './drop.js';
import { initExamples, offerExamplesAtStart } from './examples.js';
import { initExport } from './export.js';
import { chooseLanguageAtStart, translatePageAtStart } from './i18n.js';
import { fitScales } from './fit.js';
import { initKeys } from './keys.js';
import { initLayout } from './layout.js';
import { initLink, openLinkAtStart } from './link.js';
import { initLogView } from './log_view.js';
import { initOpen } from './open.js';
import { initPanel, startPanel } from './panel.js';
import { initPinch } from './pinch.js';
import { flushPicture, initRepaint, measureDiagram, report } from './repaint.js';
import { initStatus } from './status.js';
import { installTestInterface } from './test_api.js';
import { initThreePhase } from './three_phase.js';
import { initWaveforms } from './waveforms.js';

// A step of the start that fails is named in the box index.html shows.
let step = 'Nie udało się wczytać rdzenia programu (WebAssembly)';
try {
    await loadCore();
    step = 'Nie udało się przygotować strony';
    await chooseLanguageAtStart();
    initRepaint();
    initPanel();
    initOpen();
    initLogView();
    initWaveforms();
    initContextMenus();
    initKeys();
    initDrop();
    // The menus list the items in the order these add them.
    initAngles();
    initCalculations();
    initThreePhase();
    initExport();
    initLink();
    initAnimation();
    addLanguageItems();
    initLayout();
    initExamples();
    initPinch();
    initStatus(() => report(fitScales()));

    document.querySelector('#ErrorBox .caption').textContent = module.applicationTitle();
    document.querySelector('#MessageBox .caption').textContent = module.applicationTitle();
    document.querySelector('#ConfirmBox .caption').textContent = module.confirmTitle();
    translatePageAtStart();

    // Start-up: the first picture as soon as the panel is laid out.
    measureDiagram();
    await report(startPanel());
    flushPicture();
    $('komenda').focus();
    await openLinkAtStart();
    await offerExamplesAtStart();
    installTestInterface();
    window.fazorysStarted = true;
} catch (error) {
    window.fazorysStartFailed(step, error);
}
