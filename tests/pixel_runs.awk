# Writes a --pixels dump as runs, so that a whole picture fits a few lines of a golden file: rows
# that repeat the row above are counted together, and each row is written as COLOUR*COUNT runs.
# `digits` is 1 (the default), or 2 for the 256-colour mode.
BEGIN { if (digits + 0 < 1) digits = 1 }
function runs(line,    out, i, colour, count, next_colour) {
    out = ""
    colour = substr(line, 1, digits)
    count = 1
    for (i = 1 + digits; i <= length(line); i += digits) {
        next_colour = substr(line, i, digits)
        if (next_colour == colour) { count++; continue }
        out = out colour "*" count " "
        colour = next_colour
        count = 1
    }
    return out colour "*" count
}
function flush() {
    if (first == "") return
    printf "%s%s: %s\n", first, (last != first ? "-" last : ""), runs(previous)
}
{
    if (NR > 1 && $0 == previous) { last = NR - 1; next }
    flush()
    first = NR - 1; last = NR - 1; previous = $0
}
END { flush() }
