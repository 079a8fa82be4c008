// The two layouts (fazorys.css): the window's on screens at least as large
// as its smallest size, and the narrow one of phones, where the command box
// lies right under the diagram. There the on-screen keyboard shrinks the
// page (interactive-widget=resizes-content) and, where a browser only
// shrinks the visual viewport, the command box is scrolled back into it.

// 'wide' or 'narrow', as the style sheet decides.
export function layoutName() {
    return getComputedStyle(document.documentElement).getPropertyValue('--layout').trim() || 'wide';
}

function keepCommandBoxInView() {
    const komenda = document.getElementById('komenda');
    if (document.activeElement !== komenda || layoutName() !== 'narrow')
        return;
    const view = window.visualViewport;
    const rect = komenda.getBoundingClientRect();
    if (!view || rect.top < view.offsetTop || rect.bottom > view.offsetTop + view.height)
        komenda.scrollIntoView({ block: 'nearest' });
}

export function initLayout() {
    if (window.visualViewport)
        window.visualViewport.addEventListener('resize', keepCommandBoxInView);
}
