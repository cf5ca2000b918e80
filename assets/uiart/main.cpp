// Placeholder art of the login UI: flat frames, borders, button plates and word pictures packed
// into the atlases the image table names (docs/atlas.md), plus the loose pictures. Neutral
// shapes only.
//   login-uiart OUT_DIR   (the image table is read from the system's own configuration)
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/TextLayout.h"
#include "src/config/FontConfig.h"

namespace {

struct RGBA {
    uint8_t r, g, b, a;
};

struct Image {
    int w = 0, h = 0;
    std::vector<RGBA> px;
    Image(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_, RGBA{0, 0, 0, 0}) {}
    RGBA& at(int x, int y) { return px[size_t(y) * w + x]; }
    void fill(int x0, int y0, int x1, int y1, RGBA c) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) at(x, y) = c;
    }
    void blend(int x, int y, RGBA c) {
        if (x < 0 || y < 0 || x >= w || y >= h || c.a == 0) return;
        RGBA& d = at(x, y);
        float a = c.a / 255.0f, da = d.a / 255.0f, oa = a + da * (1 - a);
        auto mix = [&](uint8_t s, uint8_t t) {
            return uint8_t(oa > 0 ? (s * a + t * da * (1 - a)) / oa : 0);
        };
        d = RGBA{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(oa * 255 + 0.5f)};
    }
};

enum class Kind { Flat, Border, Plate, Word, Arrow, Dot, Ring, Cross, Line, Figure };

struct Frame {
    std::string name;
    int w, h;
    Kind kind;
    RGBA color;
    std::string text;  // word pictures and captions
    RGBA ink{255, 255, 255, 255};
    float textSize = 0;   // 0: by the frame's height
    bool female = false;  // figures: a dress instead of shoulders
};

constexpr RGBA kPanel{38, 44, 66, 255}, kGold{197, 164, 84, 255}, kRed{168, 48, 40, 255},
    kDark{24, 26, 34, 230}, kLight{210, 214, 226, 255}, kGreen{60, 150, 90, 255},
    kBlue{52, 92, 150, 255};

RGBA darker(RGBA c) {
    return RGBA{uint8_t(c.r * 0.55), uint8_t(c.g * 0.55), uint8_t(c.b * 0.55), 255};
}
RGBA lighter(RGBA c) {
    return RGBA{uint8_t(std::min(255, c.r + 60)), uint8_t(std::min(255, c.g + 60)),
                uint8_t(std::min(255, c.b + 60)), 255};
}

void drawText(Image& img, const std::string& text, float size, RGBA ink, int cx, int cy) {
    if (text.empty()) return;
    std::vector<yr::TextSpan> spans(1);
    spans[0].text = text;
    spans[0].fontName = "微软雅黑";
    spans[0].fontSize = size;
    spans[0].color = yr::Color4B{ink.r, ink.g, ink.b, ink.a};
    yr::TextLayout layout = yr::layoutText(spans, {});
    auto tex = yr::rasterizeText(layout, spans);
    if (!tex) return;
    int tw = tex->getPixelsWide(), th = tex->getPixelsHigh();
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            yr::Color4B c = tex->pixelAt(x, y);
            img.blend(cx - tw / 2 + x, cy - th / 2 + y, RGBA{c.r, c.g, c.b, c.a});
        }
}

// A standing figure in the profession's colour: a round head over shoulders (male) or a dress
// (female), on a dark plate.
void paintFigure(Image& img, const Frame& f) {
    img.fill(0, 0, f.w, f.h, RGBA{30, 32, 44, 200});
    int cx = f.w / 2, r = f.w / 7, headY = f.h / 6;
    for (int y = headY - r; y <= headY + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - headY) * (y - headY) <= r * r) img.blend(x, y, kLight);
    int top = headY + r + 4, bottom = f.h - f.h / 5;
    for (int y = top; y < bottom; ++y) {
        float t = float(y - top) / float(bottom - top);
        float half = f.female ? f.w * (0.12f + 0.30f * t) : f.w * (0.34f - 0.16f * t);
        img.fill(cx - int(half), y, cx + int(half), y + 1, f.color);
    }
}

Image paint(const Frame& f) {
    Image img(f.w, f.h);
    RGBA edge = f.kind == Kind::Border ? f.color : darker(f.color);
    switch (f.kind) {
        case Kind::Flat:
            img.fill(0, 0, f.w, f.h, f.color);
            img.fill(0, 0, f.w, 2, edge), img.fill(0, f.h - 2, f.w, f.h, edge);
            img.fill(0, 0, 2, f.h, edge), img.fill(f.w - 2, 0, f.w, f.h, edge);
            break;
        case Kind::Border: {
            int t = std::max(2, std::min(f.w, f.h) / 10);
            img.fill(0, 0, f.w, t, edge), img.fill(0, f.h - t, f.w, f.h, edge);
            img.fill(0, 0, t, f.h, edge), img.fill(f.w - t, 0, f.w, f.h, edge);
            break;
        }
        case Kind::Plate:
            img.fill(0, 0, f.w, f.h, darker(f.color));
            img.fill(3, 3, f.w - 3, f.h - 3, f.color);
            img.fill(3, 3, f.w - 3, f.h / 2, lighter(f.color));
            break;
        case Kind::Word:
            break;
        case Kind::Arrow:  // a triangle pointing right
            for (int y = 0; y < f.h; ++y) {
                float half = f.h / 2.0f, dy = std::fabs(y + 0.5f - half);
                int len = int(f.w * (1 - dy / half));
                img.fill(0, y, len, y + 1, f.color);
            }
            break;
        case Kind::Dot:
        case Kind::Ring:
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x) {
                    float dx = (x + 0.5f) / f.w * 2 - 1, dy = (y + 0.5f) / f.h * 2 - 1,
                          r = std::sqrt(dx * dx + dy * dy);
                    bool in = f.kind == Kind::Dot
                                  ? r <= 1
                                  : (r <= 1 && r >= 0.62f && !(dx > 0.2f && dy < -0.2f));
                    if (in) img.at(x, y) = f.color;
                }
            break;
        case Kind::Cross:
            img.fill(0, 0, f.w, f.h, f.color);
            for (int i = 0; i < f.w; ++i)
                for (int d = -2; d <= 2; ++d) {
                    img.blend(i, i * f.h / f.w + d, kLight);
                    img.blend(f.w - 1 - i, i * f.h / f.w + d, kLight);
                }
            break;
        case Kind::Line:
            img.fill(0, 0, f.w, f.h, f.color);
            break;
        case Kind::Figure:
            paintFigure(img, f);
            break;
    }
    if (!f.text.empty()) {
        float size = f.textSize > 0 ? f.textSize : f.h * (f.kind == Kind::Word ? 0.7f : 0.6f);
        int cy = f.kind == Kind::Figure ? f.h - int(size) : f.h / 2;
        drawText(img, f.text, size, f.ink, f.w / 2, cy);
    }
    return img;
}

void putBe32(std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(char((v >> (8 * i)) & 0xff));
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBe32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBe32(out,
            uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// RGBA PNG written for fast decoding: no row filters and the fastest deflate level (flat
// placeholder colours compress well without either).
bool writeFastPng(const Image& img, const std::string& path) {
    std::string raw;
    raw.reserve(size_t(img.h) * (size_t(img.w) * 4 + 1));
    for (int y = 0; y < img.h; ++y) {
        raw.push_back(0);  // filter: none
        raw.append(reinterpret_cast<const char*>(&img.px[size_t(y) * img.w]), size_t(img.w) * 4);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 1) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string ihdr;
    putBe32(ihdr, uint32_t(img.w));
    putBe32(ihdr, uint32_t(img.h));
    ihdr += std::string("\x08\x06\x00\x00\x00",
                        5);  // 8 bits, RGBA, deflate, no filter set, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), std::streamsize(png.size()));
    return bool(out);
}

bool savePng(const Image& img, const std::string& path, bool jpeg = false) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!jpeg) return writeFastPng(img, path);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < img.h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                    &img.px[size_t(y) * img.w], size_t(img.w) * 4);
    int rc = IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    return rc == 0;
}

// Shelf packing into one sheet, 1 px apart, tallest frames first (fewer rows of empty space:
// a smaller sheet to decode).
bool writeAtlas(const std::string& outDir, const std::string& plist,
                const std::vector<Frame>& frames) {
    std::vector<Image> images;
    for (const auto& f : frames) images.push_back(paint(f));
    std::vector<size_t> order(images.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return images[a].h > images[b].h; });
    const int sheetW = 1024;
    int x = 0, y = 0, shelf = 0;
    std::vector<std::pair<int, int>> at(images.size());
    for (size_t i : order) {
        const Image& im = images[i];
        if (x + im.w > sheetW) x = 0, y += shelf + 1, shelf = 0;
        at[i] = {x, y};
        x += im.w + 1;
        shelf = std::max(shelf, im.h);
    }
    Image sheet(sheetW, y + shelf);
    std::string json = "{\n  \"texture\": \"" + std::filesystem::path(plist).stem().string() +
                       ".png\",\n  \"frames\": [\n";
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& im = images[i];
        for (int yy = 0; yy < im.h; ++yy)
            for (int xx = 0; xx < im.w; ++xx)
                sheet.at(at[i].first + xx, at[i].second + yy) = im.px[size_t(yy) * im.w + xx];
        json += "    {\"name\": \"" + frames[i].name + "\", \"rect\": [" +
                std::to_string(at[i].first) + ", " + std::to_string(at[i].second) + ", " +
                std::to_string(im.w) + ", " + std::to_string(im.h) + "]}" +
                (i + 1 < images.size() ? ",\n" : "\n");
    }
    json += "  ]\n}\n";
    std::filesystem::path p = std::filesystem::path(outDir) / plist;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << json;
    return savePng(sheet, (p.parent_path() / (p.stem().string() + ".png")).string());
}

// How the login's frames are drawn; which atlas holds each is the image table's row.
std::vector<Frame> loginFrames() {
    return {
        {"login_squares_bg1.png", 146, 48, Kind::Flat, kPanel, ""},
        {"squares_bg1.png", 502, 242, Kind::Flat, kPanel, ""},
        {"common_dishe.png", 32, 32, Kind::Flat, kDark, ""},
        {"common_guangbi.png", 40, 40, Kind::Cross, kRed, ""},
        {"login_btn_close.png", 40, 40, Kind::Cross, darker(kRed), ""},
        {"common_biankuang.png", 64, 64, Kind::Border, kGold, ""},
        {"common_bianjian.png", 24, 24, Kind::Flat, kGold, ""},
        {"role_di.png", 64, 32, Kind::Flat, kDark, ""},
        {"common_dibianjiao.png", 24, 24, Kind::Flat, kGold, ""},
        {"login_common_lefttop_bg.png", 80, 80, Kind::Dot, kGold, ""},
        {"common_btn_red_frame.png", 120, 48, Kind::Plate, kRed, ""},
        {"login_word_button_sure.png", 84, 30, Kind::Word, {0, 0, 0, 0}, "确 定"},
        {"login_word_button_cancel.png", 84, 30, Kind::Word, {0, 0, 0, 0}, "取 消"},
        {"word_button_iknow.png", 96, 30, Kind::Word, {0, 0, 0, 0}, "知道了"},
        {"common_neibiankuang.png", 48, 48, Kind::Border, kLight, ""},
        {"com_kuang_ui.png", 64, 64, Kind::Flat, kPanel, ""},
        {"login_chat_light.png", 220, 36, Kind::Plate, kBlue, ""},
        {"common_shuru.png", 64, 36, Kind::Flat, {16, 18, 24, 255}, ""},
        {"countDownBg.png", 48, 32, Kind::Flat, {70, 74, 92, 210}, ""},
        {"login_squares_itemBg.png", 72, 72, Kind::Border, kGold, ""},
        {"login_loading.png", 64, 64, Kind::Ring, kLight, ""},
        {"login_progressBg.png", 120, 60, Kind::Border, kGold, ""},
        {"login_loadProgressBg.png", 64, 14, Kind::Flat, kDark, ""},
        {"login_loadProgressBlue.png", 48, 14, Kind::Flat, kBlue, ""},
        {"login_loadProgressRed.png", 48, 14, Kind::Flat, kRed, ""},
        {"login_loadSence_font.png", 150, 40, Kind::Word, {0, 0, 0, 0}, "加载中"},
        {"login_loadSence_point.png", 10, 10, Kind::Dot, {255, 255, 255, 255}, ""},
        {"bagBatch_iocnLock.png", 32, 32, Kind::Flat, darker(kLight), ""},
        {"login_editBox_bg.png", 64, 40, Kind::Flat, {16, 18, 24, 255}, ""},
        {"login_btn_minus.png", 40, 40, Kind::Plate, kBlue, "-"},
        {"login_btn_add.png", 40, 40, Kind::Plate, kBlue, "+"},
        {"login_btn_1_select.png", 120, 44, Kind::Plate, kGreen, ""},
        {"login_left_line.png", 120, 2, Kind::Line, kGold, ""},
        {"directtips.png", 24, 24, Kind::Arrow, kGold, ""},
        {"login_suqares_goldFrameBg.png", 64, 64, Kind::Border, kGold, ""},
        {"login_talisman_bg.png", 64, 64, Kind::Flat, kDark, ""},
        {"login_knight_arrow.png", 40, 24, Kind::Arrow, kGold, ""},
        {"login_mall_goodsframe.png", 80, 80, Kind::Border, lighter(kGold), ""},
        {"btn_1_select.png", 120, 44, Kind::Plate, kGreen, ""},
        {"common_btn_start1.png", 220, 72, Kind::Plate, kRed, "开始游戏"},
        {"common_btn_start2.png", 220, 72, Kind::Plate, darker(kRed), "开始游戏"},
        {"login_btn_back.png", 96, 44, Kind::Plate, kBlue, "返回"},
    };
}

// Role creation: one colour per profession, heads and figures labelled with profession and
// gender so that the six can be told apart.
std::vector<Frame> roleCreationFrames() {
    struct Profession {
        const char *head, *figure, *caption;
        RGBA color;
    };
    const Profession professions[] = {{"Warior", "zhanshi", "战士", kRed},
                                      {"Magic", "fashi", "法师", kBlue},
                                      {"Daoshi", "daoshi", "道士", kGreen}};
    std::vector<Frame> out;
    for (const auto& p : professions)
        for (int female = 0; female < 2; ++female) {
            std::string gender = female ? "女" : "男";
            Frame head{
                std::string("login_main_head") + (female ? "Feman" : "Man") + p.head + ".png",
                88,
                88,
                Kind::Plate,
                female ? lighter(p.color) : p.color,
                p.caption + gender};
            head.textSize = 24;
            out.push_back(head);
            Frame figure{std::string("ui_cr_") + p.figure + (female ? "_nv" : "_nan") + ".png",
                         240,
                         400,
                         Kind::Figure,
                         female ? lighter(p.color) : p.color,
                         p.caption + std::string(" ") + gender};
            figure.textSize = 34;
            figure.female = female;
            out.push_back(figure);
        }
    const RGBA none{0, 0, 0, 0};
    for (const Frame& f : std::vector<Frame>{
             {"ui_font_zsjs.png", 300, 60, Kind::Word, none, "战士介绍"},
             {"ui_font_fsjs.png", 300, 60, Kind::Word, none, "法师介绍"},
             {"ui_font_dsjs.png", 300, 60, Kind::Word, none, "道士介绍"},
             {"role_fontWarior.png", 120, 40, Kind::Word, none, "战士"},
             {"role_fontMagic.png", 120, 40, Kind::Word, none, "法师"},
             {"role_fontDaoshi.png", 120, 40, Kind::Word, none, "道士"},
             {"ui_font_cjjs.png", 160, 40, Kind::Word, none, "创建角色"},
             {"ui_font_zhanshi1.png", 80, 30, Kind::Word, none, "战士"},
             {"ui_font_fashi1.png", 80, 30, Kind::Word, none, "法师"},
             {"ui_font_daoshi1.png", 80, 30, Kind::Word, none, "道士"},
             {"role_detail_bg.png", 64, 64, Kind::Flat, kDark, ""},
             {"com_scale_fenge.png", 32, 2, Kind::Line, kGold, ""},
             {"ui_cr_btn_touxiang.png", 104, 104, Kind::Border, kGold, ""},
             {"login_squares_roleBlackTransit.png", 32, 32, Kind::Flat, {0, 0, 0, 200}, ""},
             {"ui_cr_bottom.png", 64, 90, Kind::Flat, darker(kPanel), ""},
             {"ui_name_c.png", 24, 45, Kind::Arrow, kGold, ""},
             {"ui_cr_btn_random.png", 64, 56, Kind::Plate, kBlue, "随机"},
             {"ui_btn_cjjs.png", 180, 64, Kind::Plate, kRed, "创建角色"},
             {"common_btn_fanhui.png", 100, 48, Kind::Plate, kBlue, "返回"},
         })
        out.push_back(f);
    return out;
}

// Role selection: the empty slot, the level plate, the enter/create button and the scenery (the
// figures and titles are the creation screen's).
std::vector<Frame> roleSelectFrames() {
    Frame empty{"role_modelCreateRole.png", 240, 400, Kind::Border, kLight, "创建角色"};
    empty.textSize = 34;
    return {
        empty,
        {"role_fontBg.png", 130, 44, Kind::Plate, kDark, ""},
        {"role_RoleBtn.png", 180, 64, Kind::Plate, kRed, ""},
        {"role_startBtn.png", 120, 36, Kind::Word, {0, 0, 0, 0}, "进入游戏"},
        {"role_createRoleBtn.png", 120, 36, Kind::Word, {0, 0, 0, 0}, "创建角色"},
        {"role_mountain1.png", 480, 120, Kind::Flat, {30, 34, 46, 255}, ""},
    };
}

Image cover(int w, int h, const std::string& caption);

// The selection's background: a dusk sky over ridges, wider than the screen so that it pans.
Image ridgeBackground(int w, int h) {
    Image img = cover(w, h, "");
    for (int x = 0; x < w; ++x) {
        int ridge = int(h * 0.62 + 40 * std::sin(x / 90.0) + 22 * std::sin(x / 31.0));
        for (int y = ridge; y < h; ++y) img.at(x, y) = RGBA{28, 32, 44, 255};
    }
    for (int x = 0; x < w; x += 160) img.fill(x, 20, x + 2, 60, kGold);
    drawText(img, "selectRoleBg", 24, RGBA{140, 150, 180, 255}, w / 2, 40);
    return img;
}

bool writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path);
    out << text;
    return bool(out);
}

// A soft light cloud, transparent at its edge.
Image fogPicture(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r < 1) img.at(x, y) = RGBA{220, 226, 236, uint8_t(120 * (1 - r))};
        }
    return img;
}

// The server entry screen and the full server list.
std::vector<Frame> serverFrames() {
    constexpr RGBA none{0, 0, 0, 0};
    return {
        {"login_sr_hengtiao.png", 104, 45, Kind::Flat, kDark, ""},
        {"touming.png", 16, 16, Kind::Word, none, ""},
        {"ui_font_weihu.png", 56, 28, Kind::Word, none, "维护", kLight},
        {"ui_font_lianghao.png", 56, 28, Kind::Word, none, "良好", {110, 220, 120, 255}},
        {"ui_font_huobao.png", 56, 28, Kind::Word, none, "火爆", {240, 90, 70, 255}},
        {"ui_serverlist_btn_select.png", 48, 48, Kind::Plate, kBlue, ""},
        {"ui_serverlist_btn_cover.png", 48, 48, Kind::Border, kGold, ""},
        {"ui_font_xzfwq.png", 160, 36, Kind::Word, none, "选择服务器", kGold},
        {"ui_serverlist_bg.png", 820, 470, Kind::Flat, {30, 34, 50, 255}, ""},
        {"ui_serverlist_bottom_bar.png", 585, 8, Kind::Line, kGold, ""},
        {"server_lastTimeLogin.png", 140, 30, Kind::Word, none, "最近登录", kGold},
    };
}

// The developer test views: the skill marker and frame, the profession tabs, the attack button.
std::vector<Frame> testViewFrames() {
    return {
        {"forging_selected.png", 40, 40, Kind::Arrow, kGold, ""},
        {"ui_line0.png", 120, 2, Kind::Line, kLight, ""},
        {"squares_formBg2.png", 64, 64, Kind::Border, kLight, ""},
        {"btn_2_normal.png", 110, 44, Kind::Plate, kBlue, ""},
        {"btn_2_select.png", 110, 44, Kind::Plate, kGreen, ""},
        {"main_attack.png", 96, 96, Kind::Ring, kRed, ""},
    };
}

// A loose icon: a framed tile labelled with its name.
Image iconPicture(const std::string& name) {
    Frame f{name, 64, 64, Kind::Border, kGold, name};
    f.textSize = 9;
    return paint(f);
}

// The account login screen, the notice board and the reconnect box.
std::vector<Frame> accountNoticeFrames() {
    constexpr RGBA kField{16, 18, 24, 255}, kBoard{30, 34, 50, 255}, kBox{40, 44, 58, 235};
    return {
        {"login_count.png", 110, 40, Kind::Word, {0, 0, 0, 0}, "账 号"},
        {"login_password.png", 110, 40, Kind::Word, {0, 0, 0, 0}, "密 码"},
        {"login_squares_roleNameBg.png", 64, 40, Kind::Flat, kField, ""},
        {"login_common_selectBox.png", 36, 36, Kind::Border, kLight, ""},
        {"login_common_selectIcon.png", 36, 36, Kind::Dot, kGreen, ""},
        {"common_btn_fenlei.png", 170, 56, Kind::Plate, kGold, ""},
        {"login_game.png", 130, 36, Kind::Word, {0, 0, 0, 0}, "进入游戏"},
        {"login_register.png", 110, 36, Kind::Word, {0, 0, 0, 0}, "注册账号"},
        {"login_safety.png", 110, 36, Kind::Word, {0, 0, 0, 0}, "账号安全"},
        {"NotifyTitle.png", 110, 38, Kind::Word, {0, 0, 0, 0}, "公 告", kGold},
        {"login_squares_bg2.png", 64, 64, Kind::Flat, kBoard, ""},
        {"login_squares_bg3.png", 64, 64, Kind::Flat, darker(kBoard), ""},
        {"login_rank_nomal_btn.png", 160, 48, Kind::Plate, kBlue, ""},
        {"login_rank_select_btn.png", 160, 48, Kind::Plate, kGreen, ""},
        {"login_commom_editFrame.png", 64, 40, Kind::Flat, kBox, ""},
    };
}

Image cover(int w, int h, const std::string& caption) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) = RGBA{uint8_t(20 + 30 * y / h), uint8_t(26 + 40 * y / h),
                                uint8_t(48 + 70 * y / h), 255};
    drawText(img, caption, 28, RGBA{120, 130, 160, 255}, w / 2, h - 40);
    return img;
}

// A frame the styles above do not draw: a flat tile labelled with the digits of its name
// (animation frames) or with its name.
Frame plainFrame(const std::string& name, bool animation) {
    if (!animation) return {name, 160, 40, Kind::Flat, kPanel, name.substr(0, name.rfind('.'))};
    std::string digits;
    for (char c : name)
        if (c >= '0' && c <= '9') digits += c;
    return {name, 48, 48, Kind::Flat, kBlue, digits};
}

Image kraft(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int grain = ((x * 7 + y * 13) % 11) - 5;
            img.at(x, y) =
                RGBA{uint8_t(176 + grain), uint8_t(140 + grain), uint8_t(96 + grain), 255};
        }
    drawText(img, "kraft_bg", 20, RGBA{110, 84, 52, 255}, w / 2, h / 2);
    return img;
}

// A framed title plate with a caption, transparent around it.
Image logo(int w, int h, const std::string& caption) {
    Image img(w, h);
    img.fill(8, 8, w - 8, h - 8, kPanel);
    for (int x = 0; x < w; ++x) img.at(x, 0) = img.at(x, h - 1) = kGold;
    for (int y = 0; y < h; ++y) img.at(0, y) = img.at(w - 1, y) = kGold;
    drawText(img, caption, 48, kGold, w / 2, h / 2 + 16);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: login-uiart OUT_DIR\n");
        return 2;
    }
    std::string out = argv[1];
    std::map<std::string, Frame> styles;
    std::vector<Frame> frames = loginFrames();
    for (auto& f : serverFrames()) frames.push_back(std::move(f));
    for (auto& f : accountNoticeFrames()) frames.push_back(std::move(f));
    for (auto& f : roleCreationFrames()) frames.push_back(std::move(f));
    for (auto& f : roleSelectFrames()) frames.push_back(std::move(f));
    for (auto& f : testViewFrames()) frames.push_back(std::move(f));
    for (const auto& f : frames) {
        if (!Config::UIImage.count(f.name)) {
            std::fprintf(stderr, "login-uiart: %s has no row in the image table\n", f.name.c_str());
            return 1;
        }
        styles.emplace(f.name, f);
    }
    // Every atlas of the image table, holding exactly the frames of its rows.
    std::map<std::string, std::vector<Frame>> sheets;
    for (const auto& [frame, plist] : Config::UIImage) {
        auto it = styles.find(frame);
        sheets[plist].push_back(
            it != styles.end() ? it->second : plainFrame(frame, plist.rfind("Animation/", 0) == 0));
    }
    bool ok = true;
    for (const auto& [plist, frames] : sheets) ok = writeAtlas(out, plist, frames) && ok;
    ok = savePng(cover(960, 640, "loading"), out + "/loginUi/login/login_loading_swith_scene.jpg",
                 true) &&
         ok;
    ok = savePng(cover(960, 640, "loading"), out + "/loginUi/login/loading_zuvoru.png") && ok;
    // Loaded into the texture cache on entering the game; the content decides the format.
    ok = savePng(kraft(256, 256), out + "/ui/ui_img/common/kraft_bg.pvr") && ok;
    ok = savePng(cover(960, 640, "login"), out + "/loginUi/login/loading.jpg", true) && ok;
    ok = savePng(logo(420, 160, "LOGO"), out + "/loginUi/login/login_logo.png") && ok;
    ok = savePng(ridgeBackground(1280, 720), out + "/loginUi/login/selectRoleBg.jpg", true) && ok;
    ok = writeText(out + "/particleSystem/UpPoint.plist",
                   R"({"maxParticles": 60, "emissionRate": 12, "life": 4, "lifeVar": 1,)"
                   R"( "speed": 60, "speedVar": 20, "angle": 90, "angleVar": 10,)"
                   R"( "positionVar": [480, 0], "startSize": 6, "startSizeVar": 3,)"
                   R"( "startColor": [1, 0.9, 0.6, 0.9], "endColor": [1, 0.9, 0.6, 0],)"
                   R"( "positionType": "relative"})"
                   "\n") &&
         ok;
    ok = savePng(fogPicture(256, 128), out + "/loginUi/login/role_fog1.png") && ok;
    ok = savePng(cover(960, 640, "update"), out + "/loginUi/login/enterGameBg.jpg", true) && ok;
    ok = savePng(cover(960, 640, "update"), out + "/loginUi/login/enterGameBg_zuvoru.png") && ok;
    // ICON gives "icon/<name>.pvr"; the texture cache goes by the content.
    for (const auto& icon : Config::UIIcon)
        ok = savePng(iconPicture(icon), out + "/icon/" + icon + ".pvr") && ok;
    if (!ok) {
        std::fprintf(stderr, "login-uiart: could not write the pictures into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
