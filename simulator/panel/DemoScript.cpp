// DemoScript: the demonstration the panel plays until the first real command arrives.
#include "simulator/panel/CQlwCommandTable.h"

#include "platform/CodePage.h"

#include <string>

namespace kq {

namespace {

// Builds one long string of panel commands; nothing is drawn or executed here. BuildDemoScript
// passes the string through the page functions, each of which appends its commands, so the order
// of the calls is the order of the show. The animation moves progress bars that the showcase page
// has created, so it has to come after that page and before the next Clear. The small helpers
// write numbers, colours and delays in the panel's syntax.
std::string num(int v) {
    return std::to_string(v);
}

// "&H" and six hexadecimal digits: the colour reference as the panel language writes it.
std::string hexColor(unsigned colour) {
    // Works from the top nibble of the low 24 bits down, so 0x80FF gives "&H0080FF"; higher bits
    // are dropped, which the circles page relies on.
    static const char* digits = "0123456789ABCDEF";
    std::string out = "&H";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(colour >> shift) & 0xF];
    return out;
}

// One "Delay;" per step; zero or less adds nothing.
std::string pause(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "Delay;";
    return out;
}

// The maker's Korean name, in the code page the engine's texts use.
std::string koreanName() {
    return platform::fromUtf8("브랜델");
}

void showcasePage(std::string& s, bool korean) {
    s += "Clear;";
    s += "Color &HC08040;BoxFill 250,70,420,150,$pop,4,60;";
    s += "Color &H4080C0;BoxFill 440,70,610,150,$push,4,60;";
    s += "Color &H40A040;RoundBoxFill 250,165,420,245,16,16,$pop,50;";
    s += "Color &HA040A0;RoundBoxFill 440,165,610,245,16,16,$push,50;";
    s += "Color &H00C0FF;CircleFill 630,70,780,220,&H0000A0,3;";
    s += "Color &HFF0000;Arc 630,230,780,330,30,300;";
    s += "Color &H008000;Bezier 250,330,300,260,380,400,430,330;";
    s += "CtrlColor &H000000,&HE0E0E0;";
    s += "Button 1,250,260,350,300,'Button';";
    s += "CheckBox 2,360,260,470,300,'Check';";
    s += "XProgress 3,250,350,610,375,10000;SetCtrl 3,$position,3000;";
    s += "YProgress 6,630,340,660,460,10000;SetCtrl 6,$position,6000;";
    s += "XSlider 4,250,385,610,415,100;";
    s += "YSlider 5,680,340,710,460,100;";
    s += "Static 7,480,260,610,300,'Static text',$center;";
    s += "TextFont 40,'Tahoma',1;TextColor &H800000,$transparent;Print 'Lumiscreen Demo',250,8;";
    s += "TextFont 14,'Tahoma',0;TextColor &HFFFFFF,&H800000;";
    // Below the gradient and the controls, each line clear of the other.
    s += "Print 'This demo will disappear as the first command is executed.',20,431;";
    if (korean)
        s += "TextColor &H000000,&H00FFFF;Print '" +
             platform::fromUtf8("첫 번째 명령이 실행되면 이 데모는 사라집니다.") + "',20,455;";
    // A gradient of one-pixel lines, each in its own colour.
    for (int y = 65; y <= 429; ++y) {
        // k runs from 0 to 364 over the 365 lines. Red falls from 255 to 0 while blue rises from 0
        // to 255.
        const int k = y - 65;
        const unsigned red = static_cast<unsigned>(255 - k * 255 / 364);
        const unsigned blue = static_cast<unsigned>(k * 255 / 364);
        // Green climbs to 255 at k = 182 and falls back to 0 at k = 364. At the middle line red is
        // 128 and blue 127, which hexColor writes as "&H7FFF80".
        const unsigned green = static_cast<unsigned>(k < 182 ? k * 255 / 182 : (364 - k) * 255 / 182);
        s += "Color " + hexColor(red | green << 8 | blue << 16) + ";Line 45," + num(y) + ",220," + num(y) +
             ";";
    }
}

// Each round takes nine steps up, 1000 to 5000, and six down, 4500 to 2000, so three rounds make
// 45 moves with a delay after each. The control is left at 2000.
void animation(std::string& s, int ctrlId) {
    for (int round = 0; round < 3; ++round) {
        for (int v = 1000; v <= 5000; v += 500)
            s += "SetCtrl " + num(ctrlId) + ",$position," + num(v) + ";Delay;";
        for (int v = 4500; v >= 2000; v -= 500)
            s += "SetCtrl " + num(ctrlId) + ",$position," + num(v) + ";Delay;";
    }
}

void fontPage(std::string& s, const std::vector<std::string>& faces, bool korean) {
    s += "Clear;TextColor &H000000,$transparent;";
    // This tail also carries the closing quote and semicolon of the Print command that the loop
    // opens for each face.
    const std::string company = korean ? " : Brandel " + koreanName() + "';" : " : Brandel Technology';";
    int y = 65;
    for (const std::string& face : faces) {
        // Rows start at 65 and are 36 apart, so the eleventh face stands at 425 and the next, at
        // 461, ends the page however many faces remain.
        if (y > 460)
            break;
        s += "TextPos 20," + num(y) + ";TextFont 24,'" + face + "';Print '" + face + company;
        y += 36;
    }
}

void sizePage(std::string& s, bool korean) {
    s += "TextFont ,'Tahoma';Clear;TextColor &H000000,$transparent;";
    const int sizes[] = {8, 12, 20, 40, 80, 140};
    // Paired by index with the sizes; both lists must keep the six entries the loop runs over.
    const int ys[] = {70, 85, 105, 135, 195, 285};
    const std::string name = korean ? "Brandel " + koreanName() : std::string("Brandel");
    for (int i = 0; i < 6; ++i) {
        if (sizes[i] == 80)
            s += "TextColor &HFF0000,$transparent;";
        if (sizes[i] == 140)
            s += "TextColor &H000000,$transparent;TextFont ,,0,1;";
        s += "TextFont " + num(sizes[i]) + ";Print '" + name + "',20," + num(ys[i]) + ";";
    }
    s += pause(60);
}

void tunnel(std::string& s) {
    s += "Clear;";
    for (int k = 0; k <= 250; ++k) {
        // Red fades from 255 to 0 as left and right close in by 2 a step, from -100 and 900 until
        // they meet at 400 when k is 250.
        const unsigned red = static_cast<unsigned>(255 - k * 255 / 250);
        s += "Color " + hexColor(red) + ";Box " + num(-100 + 2 * k) + "," + num(2 * k) + "," +
             num(900 - 2 * k) + "," + num(500 - 2 * k) + ";";
    }
    s += pause(40);
}

void circles(std::string& s) {
    s += "Clear;";
    // A fixed seed gives the same number sequence in every script. The unsigned product may wrap,
    // which is well defined.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int x = 300, y = 200, dx = 3, dy = 2;
    for (int i = 0; i < 2000; ++i) {
        x += dx;
        y += dy;
        // The step is reversed after the border is crossed, and the next step leads back inside: x
        // reaches 702, then goes to 699.
        if (x < 0 || x > 700)
            dx = -dx;
        if (y < 0 || y > 380)
            dy = -dy;
        const int size = 20 + static_cast<int>(next() % 80);
        // Each number has 15 bits, so bit 15 of the colour stays 0 and green never exceeds 127.
        s += "Color " + hexColor(next() | next() << 16) + ";Circle " + num(x) + "," + num(y) + "," +
             num(x + size) + "," + num(y + size) + ";";
    }
    s += pause(40);
}

} // namespace

std::string BuildDemoScript(const DemoScriptInputs& inputs) {
    const bool korean = inputs.language == "kor";
    std::string s;
    s.reserve(120000);
    showcasePage(s, korean);
    animation(s, 3);
    animation(s, 6);
    fontPage(s, inputs.fontFaces, korean);
    // The font page adds no delay of its own, unlike the size, tunnel and circle pages.
    s += pause(60);
    sizePage(s, korean);
    for (const std::string& path : inputs.samplePictures)
        s += "DrawImage '" + path + "',0,60;" + pause(60);
    tunnel(s);
    circles(s);
    return s;
}

} // namespace kq
