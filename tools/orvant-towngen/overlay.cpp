/*
 * Paints the town's flat images: the map bands with their title strips, the help panel and the
 * splash picture. For a map, drawMap fits a warp from band pixels to world coordinates, marks the
 * houses in a grid, then colours each pixel by asking the layout what lies at the warped point.
 * mapToWorld uses the same fit, so its answers agree with the drawn map. Later fills cover earlier
 * ones, so drawing order matters throughout.
 */
#include "overlay.h"

#include <algorithm>
#include <cmath>

#include "font.h"
#include "noise.h"

namespace towngen {
namespace {

const Rgba kPaper = rgb(226, 214, 180);
const Rgba kInk = rgb(50, 35, 25);
const Rgba kPanel = rgb(30, 32, 40, 215);
const Rgba kTitle = rgb(245, 235, 200);

// The affine map from band pixels to world (x, z) that best fits the spots, plus a smooth
// correction that puts every spot exactly on its key.
struct MapWarp {
    // Row 0 yields world x and row 1 world z; the third column is the offset.
    double a[2][3] = {};
    std::vector<P2> keys, residuals;

    P2 affine(float x, float y) const {
        return {static_cast<float>(a[0][0] * x + a[0][1] * y + a[0][2]),
                static_cast<float>(a[1][0] * x + a[1][1] * y + a[1][2])};
    }
    P2 operator()(float x, float y) const {
        P2 p = affine(x, y);
        double sx = 0, sz = 0, sw = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Weights fall with the fourth power of distance: a key 1 pixel away counts 16 times
            // as much as one 2 pixels away. Practically on a key, its residual is returned
            // directly, as the weight would divide by zero. At least one key is needed, since sw
            // is a divisor.
            double d2 = (keys[i] - P2(x, y)).dot(keys[i] - P2(x, y));
            if (d2 < 1e-6) return p + residuals[i];
            double w = 1.0 / (d2 * d2);
            sx += w * residuals[i].x, sz += w * residuals[i].z, sw += w;
        }
        return p + P2(static_cast<float>(sx / sw), static_cast<float>(sz / sw));
    }
};

bool solve3(double m[3][3], double r[3], double out[3]) {
    // Cramer's rule: each unknown is the determinant with its column replaced by r, divided by
    // det. When det is near zero, out is left untouched.
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                 m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::fabs(det) < 1e-12) return false;
    for (int c = 0; c < 3; ++c) {
        double t[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) t[i][j] = j == c ? r[i] : m[i][j];
        out[c] = (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                  t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                  t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0])) /
                 det;
    }
    return true;
}

MapWarp fitWarp(const TownLayout& town) {
    MapWarp warp;
    // Sums for a least-squares fit with v = (keyX, keyY, 1). World x and z are fitted separately
    // but share the matrix m.
    double m[3][3] = {}, rx[3] = {}, rz[3] = {};
    for (const MapSpot& s : town.spots) {
        double v[3] = {static_cast<double>(s.keyX), static_cast<double>(s.keyY), 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i][j] += v[i] * v[j];
            rx[i] += v[i] * s.position.x;
            rz[i] += v[i] * s.position.z;
        }
    }
    // Fewer than three spots, or spots in one line, make m singular. The row then stays zero and
    // the residuals carry the whole positions.
    solve3(m, rx, warp.a[0]);
    solve3(m, rz, warp.a[1]);
    // Must follow both solves, because a residual is what the fitted map misses: a spot at x 10
    // that affine() puts at 9.5 keeps 0.5.
    for (const MapSpot& s : town.spots) {
        P2 key(static_cast<float>(s.keyX), static_cast<float>(s.keyY));
        warp.keys.push_back(key);
        warp.residuals.push_back(P2(s.position.x, s.position.z) - warp.affine(key.x, key.z));
    }
    return warp;
}

// Which world cells (1 unit) are covered by a house, for the map.
struct HouseGrid {
    P2 origin;
    int nx = 0, nz = 0;
    // Stored row by row along z, so cell (i, j) is at j * nx + i.
    std::vector<bool> cells;
    bool at(const P2& p) const {
        // floor rather than a bare cast, which would turn -0.5 into cell 0 and let points just
        // outside the grid count as inside.
        int i = static_cast<int>(std::floor(p.x - origin.x)),
            j = static_cast<int>(std::floor(p.z - origin.z));
        return i >= 0 && j >= 0 && i < nx && j < nz && cells[static_cast<std::size_t>(j) * nx + i];
    }
};

HouseGrid houseGrid(const TownLayout& town) {
    HouseGrid g;
    g.origin = town.minCorner;
    // The extra cell takes points on the far edge: corners 0 and 100 give 101 cells, and 100 falls
    // in the last one.
    g.nx = static_cast<int>(town.maxCorner.x - town.minCorner.x) + 1;
    g.nz = static_cast<int>(town.maxCorner.z - town.minCorner.z) + 1;
    g.cells.assign(static_cast<std::size_t>(g.nx) * g.nz, false);
    for (const House& h : town.houses) {
        P2 side = h.along.perpendicular();
        // Half-unit steps are finer than the cells, so a house at an angle leaves no holes in its
        // footprint.
        for (float a = -h.length / 2; a <= h.length / 2; a += 0.5f)
            for (float b = -h.depth / 2; b <= h.depth / 2; b += 0.5f) {
                P2 p = h.centre + h.along * a + side * b;
                int i = static_cast<int>(std::floor(p.x - g.origin.x)),
                    j = static_cast<int>(std::floor(p.z - g.origin.z));
                if (i >= 0 && j >= 0 && i < g.nx && j < g.nz)
                    g.cells[static_cast<std::size_t>(j) * g.nx + i] = true;
            }
    }
    return g;
}

Rgba mapColour(const TownLayout& town, const HouseGrid& houses, const P2& p) {
    if (p.x < town.minCorner.x || p.z < town.minCorner.z || p.x > town.maxCorner.x ||
        p.z > town.maxCorner.z)
        return kPaper;
    // The first match wins, so bridges must be tested before the river they cross, and houses
    // before the surface under them.
    if (town.onBridge(p)) return rgb(200, 190, 170);
    float d = town.riverDistance(p);
    if (d < town.riverHalfWidth + 1) return rgb(70, 125, 175);
    if (houses.at(p)) return rgb(175, 80, 55);
    Surface s = town.surfaceAt(p);
    if (s == Surface::Street) return rgb(235, 225, 200);
    if (s == Surface::Quay || s == Surface::Bank) return rgb(190, 180, 160);
    float h = town.ground(p.x, p.z);
    // Rise over two units along x, which shades the hills: a rise of 1 gives the factor 0.85, a
    // fall brightens. The limits are reached at a rise of 2 and a fall of about 1.33.
    float slope = town.ground(p.x + 1, p.z) - town.ground(p.x - 1, p.z);
    // The two greens blend over heights 8 to 48, so ground at 28 gets an even mix.
    Rgba grass = mix(rgb(120, 160, 90), rgb(170, 180, 120), clampf((h - 8) / 40, 0, 1));
    return shade(grass, clampf(1.0f - slope * 0.15f, 0.7f, 1.2f));
}

void drawBandTitle(Image& image, int top, const std::string& title) {
    int y0 = top + kBandHeight - kStripHeight;
    // Leaves the first kHelpWidth pixels of the strip free; makeHelp paints a strip of the same
    // height in an image of that width.
    image.fillRect(kHelpWidth + 8, y0, kBandWidth, y0 + kStripHeight, kPanel);
    drawText(image, kHelpWidth + 20, y0 + 13, title, 2, kTitle);
}

void drawMap(Image& image, int top, const TownLayout& town) {
    MapWarp warp = fitWarp(town);
    HouseGrid houses = houseGrid(town);
    int mapHeight = kBandHeight - kStripHeight;
    // The warp takes band coordinates, so top is added only when the pixel is written. Sampling is
    // at pixel centres.
    for (int y = 0; y < mapHeight; ++y)
        for (int x = 0; x < kBandWidth; ++x)
            image.set(x, top + y, mapColour(town, houses, warp(x + 0.5f, y + 0.5f)));
    image.fillRect(0, top, kBandWidth, top + 2, kInk);
    image.fillRect(0, top + mapHeight - 2, kBandWidth, top + mapHeight, kInk);
    // Numbers follow the order of town.spots. Markers come after the map and its border so that
    // neither covers them, and the smaller red disc leaves a white rim.
    int number = 1;
    for (const MapSpot& s : town.spots) {
        float cx = s.keyX + 0.5f, cy = top + s.keyY + 0.5f;
        image.fillCircle(cx, cy, 5.5f, rgb(255, 255, 255));
        image.fillCircle(cx, cy, 4, rgb(200, 20, 20));
        drawText(image, s.keyX + 8, top + s.keyY - 3, std::to_string(number++), 1, kInk);
    }
}

}  // namespace

int bandTop(TownEdition edition) {
    // Spot keys are relative to their band, and this offset places them in the shared menu image.
    return edition == TownEdition::XIV ? 512 : 0;
}

P2 mapToWorld(const TownLayout& town, float x, float y) {
    // Expects band coordinates, without bandTop, and repeats the fit over all spots on each call.
    return fitWarp(town)(x, y);
}

Image makeMenus(const TownLayout* xiv, const TownLayout* xxi) {
    Image image(kMenuSize, kMenuSize, rgb(0, 0, 0, 0));
    const std::pair<TownEdition, const TownLayout*> bands[] = {{TownEdition::XIV, xiv},
                                                               {TownEdition::XXI, xxi}};
    for (auto [edition, town] : bands) {
        int top = bandTop(edition);
        // A null town still gets its title strip, while the rest of its band keeps the transparent
        // fill.
        if (town) drawMap(image, top, *town);
        drawBandTitle(image, top,
                      edition == TownEdition::XIV ? "VALDORA SEC. XIV   F2: MAPA"
                                                  : "VALDORA SEC. XXI   F2: MAPA");
    }
    return image;
}

const std::vector<std::string>& helpLines() {
    static const std::vector<std::string> lines = {
        "SETA CIMA, W   ANDAR EM FRENTE",
        "SETA BAIXO, S  ANDAR PARA TRAS",
        "SETA ESQ./DIR. RODAR",
        "A / D          PASSO AO LADO",
        "RATO: ARRASTAR COM O BOTAO",
        "  ESQUERDO     OLHAR EM VOLTA",
        "ESPACO         SALTAR",
        "V              MODO VOO / ANDAR",
        "Y              ESTEREO VERMELHO/CIANO",
        "F1             MOSTRAR/FECHAR AJUDA",
        "F2             MOSTRAR/FECHAR MAPA",
        "CLIQUE NO MAPA IR PARA O LOCAL",
        "CLIQUE NAS MARCAS DE CHEIA",
        "  JUNTO AO RIO SUBIR/BAIXAR A AGUA",
        "ESC            SAIR",
        "F3 ESTATISTICAS   F4 SOMBRAS SIM/NAO",
        "F11 ECRA INTEIRO  F12 GUARDAR IMAGEM",
        "MODO VOO: AS TECLAS MOVEM A CAMARA;",
        "  SHIFT PASSO MAIOR, CTRL MAIOR AINDA",
    };
    return lines;
}

Image makeHelp() {
    Image image(kHelpWidth, kHelpHeight, rgb(0, 0, 0, 0));
    int stripTop = kHelpHeight - kStripHeight;
    image.fillRect(0, 0, kHelpWidth, stripTop, kPanel);
    drawText(image, 16, 16, "AJUDA - VALDORA VIRTUAL", 2, kTitle);
    // Line i starts at kHelpTextTop + i * kHelpLineHeight, so a longer list must still end above
    // stripTop to stay on its panel.
    int y = kHelpTextTop;
    for (const std::string& line : helpLines()) {
        drawText(image, 16, y, line, 2, rgb(255, 255, 255));
        y += kHelpLineHeight;
    }
    image.fillRect(0, stripTop, kHelpWidth - 8, kHelpHeight, kPanel);
    drawText(image, 16, stripTop + 13, "F1: AJUDA", 2, kTitle);
    return image;
}

Image makeSplash(TownEdition edition, unsigned seed) {
    const int w = 640, h = 400;
    Image image(w, h);
    Noise noise(seed + 5);
    bool modern = edition == TownEdition::XXI;
    // The gradient is complete at row 260. The hills begin between rows 200 and 259 and fill
    // downwards, so no sky shows below that.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, mix(rgb(90, 140, 210), rgb(235, 220, 190), y / 260.0f));
    for (int x = 0; x < w; ++x) {
        int hill = 200 + static_cast<int>(60 * noise.fractal(x / 140.0f, 0.5f, 4));
        image.fillRect(x, hill, x + 1, h, rgb(85, 120, 70));
    }
    Random random(seed);
    // Steps of 26 to 44 against widths of 20 to 34 let houses overlap or stand apart. Width,
    // height and step are drawn in this order, and changing it alters the picture for a given
    // seed.
    for (int x = 10; x < w - 30; x += random.range(26, 44)) {
        int bw = random.range(20, 34), bh = random.range(modern ? 40 : 25, modern ? 110 : 55);
        Rgba wall = modern ? rgb(170, 175, 180) : rgb(230, 215, 185);
        image.fillRect(x, 300 - bh, x + bw, 300, wall);
        if (!modern)
            for (int k = 0; k < bw / 2 + 2; ++k)  // gable roof, widest at the eaves
                image.fillRect(x - 2 + k, 300 - bh - k - 1, x + bw + 2 - k, 300 - bh - k,
                               rgb(170, 75, 45));
        // Starting rows stop before 290, so a window 5 pixels high ends above the house's foot at
        // 300.
        for (int wy = 300 - bh + 8; wy < 290; wy += 12)
            image.fillRect(x + 4, wy, x + bw - 4, wy + 5,
                           modern ? rgb(120, 160, 190) : rgb(70, 60, 50));
    }
    image.fillRect(0, 300, w, 340, rgb(60, 110, 150));
    image.fillRect(0, 340, w, h, rgb(120, 115, 105));
    drawText(image, 40, 40, "VALDORA VIRTUAL", 5, rgb(40, 30, 25));
    drawText(image, 44, 90, modern ? "SEC. XXI" : "SEC. XIV", 4, rgb(120, 30, 25));
    drawText(image, 40, 365, "A CARREGAR A CIDADE...", 2, rgb(245, 240, 230));
    return image;
}

}  // namespace towngen
