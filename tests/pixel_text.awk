# Reads the text that the BIOS drew in a graphics picture of 8 x 8 character cells (a --pixels
# dump of one digit a pixel), so that a golden file shows a message drawn in a graphics mode as
# words. The first file is a dump of the characters 32 to 126 typed in order from the top-left
# cell of a 40-column screen, which gives each cell's shape of lit pixels its character; the
# second is the picture read, written a text row a line with trailing blanks removed. A cell
# whose shape is no character of the first file reads as '?'.
function shape(row, col,    key, y) {
    key = ""
    for (y = 0; y < 8; y++) key = key substr(lines[row * 8 + y], col * 8 + 1, 8)
    gsub(/[^0]/, "1", key)
    return key
}
FNR == 1 { file++; count = 0 }
{ lines[count++] = $0 }
file == 1 && FNR == 200 {
    for (code = 32; code <= 126; code++) {
        cell = code - 32
        character[shape(int(cell / 40), cell % 40)] = sprintf("%c", code)
    }
}
END {
    columns = length(lines[0]) / 8
    for (row = 0; row * 8 < count; row++) {
        text = ""
        for (col = 0; col < columns; col++) {
            key = shape(row, col)
            text = text (key in character ? character[key] : "?")
        }
        sub(/ +$/, "", text)
        print text
    }
}
