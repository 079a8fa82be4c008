// Each platform draws the names beside the arrows in its own font, so their
// pixels cannot match between the page and the desktop: the boxes the core
// placed them in (and the few pixels around them the glyphs may reach) are
// blanked in a copy of RGBA pixels, the rest kept as it was.
export const kLabelReach = 3;

export function maskLabels(data, width, height, labels) {
    const copy = Buffer.from(data);
    for (const l of labels) {
        const x0 = Math.max(0, l.x - kLabelReach), x1 = Math.min(width, l.x + l.width + kLabelReach);
        const y0 = Math.max(0, l.y - kLabelReach), y1 = Math.min(height, l.y + l.height + kLabelReach);
        for (let y = y0; y < y1; ++y)
            copy.fill(0, (y * width + x0) * 4, (y * width + x1) * 4);
    }
    return copy;
}
