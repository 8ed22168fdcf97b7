/*
 * Paints lines of text into an RGBA picture with wxWidgets and draws it over the view as an
 * overlay image. setLines only marks the panel as out of date; the next draw with lines to show
 * repaints it and uploads the pixels. The image is created at that first paint, because the OpenGL
 * context need not be current before draw.
 */
#include "overlaypanel.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <algorithm>

namespace orvant {

namespace {

constexpr int kPadding = 8;
constexpr unsigned char kBackground[4] = {20, 22, 30, 200};
constexpr unsigned char kText[3] = {255, 250, 235};

wxFont panelFont(int pointSize) {
    return wxFont(wxFontInfo(pointSize).Family(wxFONTFAMILY_SWISS));
}

// Text is painted white on black; its brightness then mixes the text colour over the panel's.
PanelPicture blend(const wxImage& painted) {
    PanelPicture picture;
    picture.width = painted.GetWidth();
    picture.height = painted.GetHeight();
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    const unsigned char* grey = painted.GetData();
    for (std::size_t i = 0, n = picture.rgba.size() / 4; i < n; ++i) {
        // White on black gives equal channels, so the first byte of each pixel serves as the
        // coverage, from 0 to 255.
        const int ink = grey[i * 3];
        for (int c = 0; c < 3; ++c) {
            // With ink 128 the red channel is (20 * 127 + 255 * 128) / 255 = 137, and the alpha
            // below is 200 + 55 * 128 / 255 = 227.
            picture.rgba[i * 4 + c] =
                static_cast<unsigned char>((kBackground[c] * (255 - ink) + kText[c] * ink) / 255);
        }
        picture.rgba[i * 4 + 3] =
            static_cast<unsigned char>(kBackground[3] + (255 - kBackground[3]) * ink / 255);
    }
    return picture;
}

}  // namespace

PanelPicture paintPanel(const std::vector<std::string>& lines, int pointSize) {
    // Text can be measured only with a bitmap selected, and the real one cannot be sized until the
    // text is measured.
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(panelFont(pointSize));
    int width = 0;
    const int lineHeight = dc.GetCharHeight();
    std::vector<wxString> texts;
    for (const std::string& line : lines) {
        texts.push_back(wxString::FromUTF8(line));
        width = std::max(width, dc.GetTextExtent(texts.back()).GetWidth());
    }
    wxBitmap bitmap(width + 2 * kPadding,
                    lineHeight * static_cast<int>(lines.size()) + 2 * kPadding, 24);
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        dc.DrawText(texts[i], kPadding, kPadding + lineHeight * static_cast<int>(i));
    }
    // The bitmap is released from the device context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return blend(bitmap.ConvertToImage());
}

void OverlayPanel::setLines(const std::vector<std::string>& value) {
    // Equal lines return early, so callers may set them every frame without causing a repaint.
    if (value == lines) return;
    lines = value;
    painted = false;
}

void OverlayPanel::paint() {
    if (!image) image = zelvanor::render::createOverlayImage();
    PanelPicture picture = paintPanel(lines, pointSize);
    image->setPixels(picture.rgba, picture.width, picture.height);
    painted = true;
}

void OverlayPanel::draw(int x, int y, int windowWidth, int windowHeight) {
    if (lines.empty()) return;
    if (!painted) paint();
    float width = static_cast<float>(image->getWidth());
    float height = static_cast<float>(image->getHeight());
    // A panel wider than the window shrinks to fit rather than losing the ends of its lines.
    const float room = static_cast<float>(windowWidth - x);
    // With x 10 in a window 210 wide, a 400 by 50 panel has room 200 and becomes 200 by 25. The
    // height is scaled first, while width still holds the old value.
    if (width > room && room > 0.0f) {
        height *= room / width;
        width = room;
    }
    image->draw({static_cast<float>(x), static_cast<float>(y), width, height}, windowWidth,
                windowHeight);
}

}  // namespace orvant
