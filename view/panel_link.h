#pragma once

#include "model/share_link.h"
#include "view/diagram/diagram_renderer.h"

#include <string>

namespace fazorys {

// The link of a log and the panel a diagram is drawn with: the settings'
// boxes, the grid step's text as typed and the up-downs' positions. The link
// itself and its codec are the model's (model/share_link.h); this is where
// the view's DiagramSettings meet it, so it lives in view/, which the model
// does not see.
inline ShareLink PanelLink(std::string log, const DiagramSettings &settings, std::string gridStepText, int upDownU,
                           int upDownI)
{
    ShareLink link;
    link.log = std::move(log);
    link.scaleU = settings.scaleU;
    link.scaleI = settings.scaleI;
    link.upDownU = upDownU;
    link.upDownI = upDownI;
    link.gridStep = std::move(gridStepText);
    link.grid = settings.grid;
    link.axes = settings.axes;
    link.labels = settings.labels;
    link.labelValues = settings.labelValues;
    link.angles = settings.angleMarkers;
    link.values = settings.values;
    return link;
}

} // namespace fazorys
