/*
 * Copies the core's label and marker lists into JavaScript arrays and objects and reads markers
 * back, so neither side holds a pointer into the other's data.
 */
#include "web/js_values.h"

namespace fazorys {

emscripten::val LabelsOf(const std::vector<CanvasLabel> &labels)
{
    emscripten::val list = emscripten::val::array();
    for (const CanvasLabel &label : labels) {
        emscripten::val item = emscripten::val::object();
        item.set("x", label.x);
        item.set("y", label.y);
        item.set("width", label.width);
        item.set("height", label.height);
        item.set("text", label.text);
        item.set("color", label.color);
        list.call<void>("push", item);
    }
    return list;
}

emscripten::val MarkersToJs(const std::vector<AngleMarker> &markers)
{
    emscripten::val list = emscripten::val::array();
    for (const AngleMarker &marker : markers) {
        emscripten::val pair = emscripten::val::array();
        // The order is fixed: MarkersFromJs reads index 0 as from and index 1 as to.
        pair.call<void>("push", marker.from);
        pair.call<void>("push", marker.to);
        list.call<void>("push", pair);
    }
    return list;
}

std::vector<AngleMarker> MarkersFromJs(const emscripten::val &list)
{
    std::vector<AngleMarker> markers;
    // An empty array gives an empty vector; otherwise each entry must hold two strings, or its
    // conversion throws.
    const auto count = list["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i)
        markers.push_back({list[i][0].as<std::string>(), list[i][1].as<std::string>()});
    return markers;
}

} // namespace fazorys
