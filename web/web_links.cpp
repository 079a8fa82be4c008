// The page's links: "Kopiuj link" and a link opened.
#include "web/web_session.h"

#include "model/share_link.h"
#include "view/panel_link.h"
#include "web/js_values.h"

namespace fazorys {

// Turns the session into a share URL and a share URL back into panel settings; both ways answer
// with a JavaScript object and report a failure under `error`. makeLink only reads the log, the
// settings and the grid step text. readLink applies no setting itself: it returns them for the
// page to hand back and leaves the log in m_textToOpen for beginOpen.
emscripten::val WebSession::makeLink(const std::string &pageUrl, int upDownU, int upDownI) const
{
    emscripten::val out = emscripten::val::object();
    try {
        const ShareLink link = PanelLink(m_session.log().Text(), m_settings, m_gridStepText, upDownU, upDownI);
        out.set("url", MakeShareUrl(pageUrl, link));
    } catch (const std::exception &e) {
        out.set("error", BoxText(e));
    }
    return out;
}

emscripten::val WebSession::readLink(const std::string &url)
{
    emscripten::val out = emscripten::val::object();
    try {
        ShareLink link = ReadShareUrl(url, m_session.logCapacity());
        out.set("scaleU", link.scaleU);
        out.set("scaleI", link.scaleI);
        out.set("upDownU", link.upDownU);
        out.set("upDownI", link.upDownI);
        out.set("gridStep", link.gridStep);
        out.set("grid", link.grid);
        out.set("axes", link.axes);
        out.set("labels", link.labels);
        out.set("labelValues", link.labelValues);
        out.set("values", std::string(PhasorValuesName(link.values)));
        out.set("angles", MarkersToJs(link.angles));
        // Kept last, after the steps that can throw, so a link that fails leaves any text kept
        // earlier as it was.
        m_textToOpen = std::move(link.log);
    } catch (const std::exception &e) {
        out.set("error", BoxText(e));
    }
    return out;
}

} // namespace fazorys
