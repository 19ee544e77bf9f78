// The sample commands of the virtual panel.
#include "simulator/host/SampleCommands.h"

#include "framework/FxFormatPaddedNumber.h"

namespace kq {

namespace {

// Composes random command text for the panel engine; nothing is sent from here. The drawing
// samples open with a Color command, so each shape or text gets a fresh colour, and corners
// supplies the coordinates of lines and boxes. Optional arguments are found by position, so their
// chances are nested: a later one is added only when those before it are present.
std::string colorCommand(SampleRandom& random) {
    return "Color " + RandomColorText(random) + ";";
}

std::string corners(SampleRandom& random) {
    // Separate statements fix the order of the four draws, which one long + expression would not.
    // The points are not sorted, so the second may lie left of or above the first.
    const int x1 = random.Below(kSamplePanelWidth);
    const int y1 = random.Below(kSamplePanelHeight);
    const int x2 = random.Below(kSamplePanelWidth);
    const int y2 = random.Below(kSamplePanelHeight);
    return std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
           std::to_string(y2);
}

// "$pop", "$push" or a random colour, with equal chance.
std::string randomFill(SampleRandom& random) {
    switch (random.Below(3)) {
    case 0:
        return "$pop";
    case 1:
        return "$push";
    default:
        return RandomColorText(random);
    }
}

// Tells a colour from "$pop" and "$push" by the prefix that RandomColorText puts in front.
bool isColour(const std::string& fill) {
    return fill.rfind("&H", 0) == 0;
}

} // namespace

std::string RandomColorText(SampleRandom& random) {
    // Three bytes are packed into 24 bits: 0x12, 0x34 and 0x56 give "&H123456". The padding keeps
    // leading zeros, so 255 gives "&H0000FF".
    const unsigned value = (static_cast<unsigned>(random.Below(256)) << 16) |
                           (static_cast<unsigned>(random.Below(256)) << 8) |
                           static_cast<unsigned>(random.Below(256));
    return "&H" + FxFormatPaddedNumber(static_cast<int>(value), 16, 6);
}

std::string ClearSample() {
    return "Clear;";
}

std::string LineSample(SampleRandom& random) {
    return colorCommand(random) + "Line " + corners(random) + ";";
}

std::string BoxSample(SampleRandom& random) {
    return colorCommand(random) + "Box " + corners(random) + ";";
}

std::string BoxFillSample(SampleRandom& random) {
    std::string text = colorCommand(random) + "BoxFill " + corners(random);
    // The fill appears in 3 of 4 texts and the number after it in 9 of 16. The last number follows
    // only "$pop" or "$push", so it appears in 3 of 16.
    if (random.Chance(3, 4)) {
        const std::string fill = randomFill(random);
        text += "," + fill;
        if (random.Chance(3, 4)) {
            text += "," + std::to_string(random.Below(100));
            if (!isColour(fill) && random.Chance(1, 2))
                text += "," + std::to_string(random.Below(101));
        }
    }
    return text + ";";
}

std::string RoundBoxFillSample(SampleRandom& random) {
    std::string text =
        colorCommand(random) + "Roundboxfill " + corners(random) + "," + std::to_string(random.Below(80));
    // The fill is drawn even when it ends up unused. Here the last number goes with a colour, the
    // reverse of BoxFillSample.
    const std::string fill = randomFill(random);
    if (random.Chance(4, 5)) {
        text += "," + std::to_string(random.Below(80));
        if (random.Chance(4, 5)) {
            text += "," + fill;
            if (isColour(fill) && random.Chance(4, 5))
                text += "," + std::to_string(random.Below(10));
        }
    }
    return text + ";";
}

std::string PrintSample(SampleRandom& random) {
    const int size = random.Below(160);
    const int x = random.Below(400);
    const int y = random.Below(240);
    std::string text = colorCommand(random) + "TextPos " + std::to_string(x) + "," + std::to_string(y);
    // The optional second corner grows with the font size: size 50 at 100,60 gives 600,125. Size 0
    // makes both corners equal.
    if (random.Chance(1, 2))
        text += "," + std::to_string(x + 10 * size) + "," + std::to_string(y + size * 13 / 10);
    text += ";TextColor " + RandomColorText(random) + ",";
    text += random.Chance(1, 2) ? RandomColorText(random) : std::string("$transparent");
    text += ";TextFont " + std::to_string(size) + ";";
    return text + "Print 'BRANDEL';";
}

std::string CreateCtrlsSample(SampleRandom& random) {
    std::string text = "Button 1,20,40,90,70";
    if (random.Chance(3, 4))
        text += ",'Press'";
    text += ";\r\nCheckbox 2,140,40,210,60,'Check'";
    if (random.Chance(1, 2))
        text += "," + RandomColorText(random);
    text += ";\r\n";
    text += "XSlider 3,240,40,360,65,1000;\r\n";
    text += "YSlider 4,290,90,265,200,1000;\r\n";
    // SetCtrl addresses the bar by its number, so it must come after the command that creates it.
    text += "XProgress 5,400,40,500,65,1000;SetCtrl 5,$position,300;\r\n";
    text += "YProgress 6,450,90,425,190,1000;SetCtrl 6,$position,300;\r\n";
    text += "Toggle 7,530,40,660,70,'Auto Mode';\r\n";
    return text;
}

} // namespace kq
