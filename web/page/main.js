// The page: the main window's panel and diagram over the core compiled to
// WebAssembly. The core does the work (commands, log, replay, pictures,
// listing, texts); the modules wire the controls to it as the window does:
//   core.js       loads the core, shared by all
//   panel.js      the panel's controls, their settings and the undo
//   repaint.js    the diagram and listing, the error box
//   log_box.js    the log box
//   open.js       save, open and replay, the question of C
//   waveforms.js  the waveforms' tool window
//   extras.js     context menus, image export and copy, fit, history,
//                 shortcuts, dropped files
//   link.js       links that carry the log and the settings
//   export.js     the pictures' SVG and PDF files
//   test_api.js   window.fazorys for the tests
// This module starts the page once every module has set up its controls.
import { $, module } from './core.js';
import './export.js';
import './extras.js';
import { openLinkAtStart } from './link.js';
import { startPanel } from './panel.js';
import { flushPicture, measureDiagram, report } from './repaint.js';
import { installTestInterface } from './test_api.js';
import './waveforms.js';

document.querySelector('#ErrorBox .caption').textContent = module.applicationTitle();
document.querySelector('#MessageBox .caption').textContent = module.applicationTitle();
document.querySelector('#ConfirmBox .caption').textContent = module.confirmTitle();

// Start-up: the first picture as soon as the panel is laid out.
measureDiagram();
await report(startPanel());
flushPicture();
$('komenda').focus();
await openLinkAtStart();
installTestInterface();
