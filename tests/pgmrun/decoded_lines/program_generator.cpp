// Writes lesson programs made at random for the differential test of decoded lines: loops that
// run their lines many times, with assignments, conditions and modifiers, expressions of every
// operator and operand, jumps by label and by offset, subroutines, string work, matching, X:
// lines (some of which rewrite the program text), pokes into the program text and errors.
//
//   decoded_program_generator SEED COUNT FOLDER
//
// writes FOLDER/G0000.PGM ... and beside each program G0000.KEYS, the key script it runs with.
// The same seed writes the same programs.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A small generator of its own, so that every library writes the same programs.
struct Random {
    uint64_t state;
    uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[size_t(below(int(items.size())))];
    }
};

// Variables of every kind: names of one letter (never rewritten in the text) and longer ones
// (rewritten), strings, arrays, and a name with '$' that is a number.
const std::vector<std::string> numbers = {"i", "j", "n", "x", "ab", "cnt", "total", "w$"};
const std::vector<std::string> strings = {"s$", "t$", "u$"};
const std::vector<std::string> arrays = {"a", "b2"};
constexpr int subroutines = 3;

struct Program {
    explicit Program(Random& r) : random(r) {}
    Random& random;
    std::vector<std::string> lines;
    int labels = 0;
    int loops_open = 0;
    int first_callable = 0;  // a subroutine calls only those after it, so that calls end
    bool ignore_errors = false;
    // Lines whose text a poke may change: where a digit of theirs stands, counted from the line
    // start, and their index.
    struct Pokeable {
        size_t line;
        size_t column;
    };
    std::vector<Pokeable> pokeable;

    std::string label() { return "l" + std::to_string(labels++); }

    std::string number_literal() {
        switch (random.below(8)) {
            case 6:
                // Values where single precision and double precision part.
                return random.pick(std::vector<std::string>{"1e-30", "3e38", "0.1", "1e-45",
                                                            "16777217", ".3333333"});
            case 7:
                return std::to_string(random.below(3)) + "/" + std::to_string(random.below(7));
            case 0:
                return std::to_string(random.below(10));
            case 1:
                return std::to_string(random.below(300));
            case 2:
                return std::to_string(random.below(50)) + "." + std::to_string(random.below(100));
            case 3:
                return "." + std::to_string(random.below(10));
            case 4:
                return std::to_string(random.below(9) + 1) + (random.chance(50) ? "e2" : "E-1");
            default:
                return std::to_string(random.below(70000));
        }
    }

    std::string index_expression(int depth) {
        if (random.chance(60)) return std::to_string(random.below(8) - 1);
        if (random.chance(20)) {
            return random.pick(std::vector<std::string>{"15", "21", "99", "300", "40000", "-5"});
        }
        return number_expression(depth + 2);
    }

    std::string number_operand(int depth) {
        switch (random.below(12)) {
            case 0:
            case 1:
                return number_literal();
            case 2:
            case 3:
            case 4:
                return random.pick(numbers);
            case 5:
                return random.pick(arrays) + "(" + index_expression(depth) + ")";
            case 6: {
                const std::vector<std::string> specials = {"%m", "%n", "%l",   "%len", "%e",
                                                           "%c", "%a", "%LEN", "%x",   "%y"};
                return random.pick(specials);
            }
            case 7:
                return "(" + number_expression(depth + 1) + ")";
            case 8: {
                // Built-in calls are read from the text; the lines around them are decoded.
                const std::vector<std::string> calls = {"len(s$)", "int(x)", "abs(i - 3)",
                                                        "asc(t$)", "sgn(n)"};
                return random.pick(calls);
            }
            case 9:
                return random.pick(strings) + (random.chance(50) ? "" : " + 0");
            case 10:
                return random.pick(strings) + "(" + index_expression(depth) + ")";
            default:
                return string_expression(depth + 1) + " = " + string_expression(depth + 1);
        }
    }

    std::string number_expression(int depth = 0) {
        if (depth > 3) return random.chance(50) ? number_literal() : random.pick(numbers);
        std::string e;
        if (random.chance(12)) e += random.pick(std::vector<std::string>{"-", "^", "~", "- "});
        e += number_operand(depth);
        const int more = random.below(depth == 0 ? 4 : 2);
        const std::vector<std::string> ops = {"+",  "-",  "*", "/", "%",   "<",   ">",   "=", "<=",
                                              ">=", "<>", "&", "!", " + ", " * ", " < ", "!!"};
        for (int k = 0; k < more; ++k) {
            e += random.pick(ops);
            e += number_operand(depth + 1);
        }
        return e;
    }

    std::string string_operand(int depth) {
        switch (random.below(7)) {
            case 0:
            case 1: {
                const std::vector<std::string> texts = {"\"abc\"", "\"hello world\"", "\"\"",
                                                        "\"x y\"", "\"12ab\"",        "\"-3.5\""};
                return random.pick(texts);
            }
            case 2:
            case 3:
                return random.pick(strings);
            case 4:
                return random.pick(strings) + "(" + index_expression(depth) + "," +
                       index_expression(depth) + ")";
            case 5:
                return "%b" + std::string(random.chance(50) ? "" : "(2,3)");
            default:
                return random.pick(numbers);
        }
    }

    std::string string_expression(int depth = 0) {
        std::string e = string_operand(depth);
        if (depth < 2) {
            for (int k = random.below(3); k > 0; --k)
                e += " !! " + string_operand(depth + 1);
        }
        return e;
    }

    std::string target() {
        switch (random.below(8)) {
            case 0:
            case 1:
            case 2:
                return random.pick(numbers);
            case 3:
                return random.pick(arrays) + "(" + index_expression(1) + ")";
            case 4:
            case 5:
                return random.pick(strings);
            case 6:
                return random.pick(strings) + "(" + index_expression(1) + "," +
                       std::to_string(random.below(5)) + ")";
            default:
                return random.chance(50) ? "%b" : "%a";
        }
    }

    std::string assignment() {
        const std::string t = target();
        const bool text = t.find('$') != std::string::npos && t != "w$";
        return t + (random.chance(30) ? " = " : "=") +
               (text && random.chance(70) ? string_expression() : number_expression());
    }

    std::string condition_letters() {
        std::string head;
        const std::vector<std::string> letters = {"y", "n", "c", "e", "1", "0", "h",
                                                  "x", "i", "o", "r", "Y", "N"};
        for (int k = random.below(3); k > 0; --k)
            head += random.pick(letters);
        if (random.chance(25)) head += "(" + number_expression(1) + ")";
        return head;
    }

    std::string typed_text() {
        std::string text;
        for (int k = random.below(4) + 1; k > 0; --k) {
            switch (random.below(6)) {
                case 0:
                    text += "#" + random.pick(numbers) + " ";
                    break;
                case 1:
                    text += "#(" + number_expression(1) + ")";
                    break;
                case 2:
                    text += "#" + random.pick(strings);
                    break;
                case 3:
                    text += "#" + std::to_string(random.below(16));
                    break;
                default:
                    text += random.pick(std::vector<std::string>{"value ", "and ", "; ", "ok"});
                    break;
            }
        }
        return text;
    }

    void add(const std::string& line) { lines.push_back(line); }

    // A line with a number of one digit that pokes may change later.
    void add_pokeable(const std::string& head, const std::string& rest) {
        pokeable.push_back({lines.size(), head.size()});
        add(head + rest);
    }

    void statement() {
        switch (random.below(20)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                std::string line = "C" + condition_letters() + ":" + (random.chance(30) ? " " : "");
                line += assignment();
                for (int k = random.below(3); k > 0; --k)
                    line += (random.chance(50) ? "; " : ";") + assignment();
                add(line);
                break;
            }
            case 4:
            case 5:
                add("T" + condition_letters() + ":" + typed_text());
                break;
            case 6:
                add_pokeable("C: n = n + ", std::to_string(random.below(10)));
                break;
            case 7: {
                const std::string skip = label();
                add("J" + condition_letters() + ":" + skip);
                statement();
                add("*" + skip);
                break;
            }
            case 8:
                add("C: %b = " + string_expression());
                add("M" + std::string(random.chance(30) ? "x" : "") + ":" +
                    random.pick(std::vector<std::string>{"abc", "hello!world", "x&y", "%ab%", "l*o",
                                                         "12"}));
                add("T" + std::string(random.chance(50) ? "Y" : "N") + ":m #%m l #%l n #%n");
                break;
            case 9:
                add("X" + condition_letters() + ":" +
                    random.pick(std::vector<std::string>{
                        "\"C: x = x + 1\"", "\"T:from X: #x\"", "s$",
                        "\"*xl" + std::to_string(labels) + " C: j = j + 2\"",
                        "\"C: cnt = cnt \" !! \"+ 1\"", "1 +", "\"J:\" !! \"" + label() + "\""}));
                break;
            case 10:
                if (first_callable < subroutines) {
                    add("U" + condition_letters() + ":sub" +
                        std::to_string(first_callable +
                                       random.below(subroutines - first_callable)));
                }
                break;
            case 11:
                // A poke into the program text, somewhere in a line that may be decoded.
                if (!pokeable.empty()) {
                    const Pokeable& p = pokeable[size_t(random.below(int(pokeable.size())))];
                    add("Px:" + std::string("@") + std::to_string(p.line) + "," +
                        std::to_string(p.column) + ", " + std::to_string('0' + random.below(10)));
                }
                break;
            case 12:
                add("R" + condition_letters() + ": a remark " + number_expression());
                break;
            case 13:
                add("J(" + number_expression(1) + "):#@" + std::to_string(lines.size() + 2));
                add("T:passed over unless the jump by offset fell short");
                break;
            case 14:
                add("K" + condition_letters() + ":" + string_expression());
                break;
            case 15:
                add("D: " + random.pick(strings) + "(" + std::to_string(random.below(30)) + ")");
                break;
            case 16:
                add("W:" + std::to_string(random.below(2)));
                break;
            case 17:
                add("T" + condition_letters() + ":" + typed_text());
                add(":continued " + typed_text());
                break;
            case 18:
                // Errors: a subscript out of range, an expression that ends too soon, a label
                // that is nowhere.
                add(random.pick(std::vector<std::string>{"C: a(99) = 1", "C: x = (1 +",
                                                         "C: x = \"open", "T:#(2 * )",
                                                         "C: q = 1 / 0", "C: x = 5 )"}));
                add("TE:an error #x");
                break;
            default:
                loop();
                break;
        }
    }

    // A loop whose lines poke a digit into a line of their own that runs again after the poke:
    // the digit's value changes from pass to pass, or stays.
    void poking_loop() {
        const std::string counter = "k" + std::to_string(labels);
        const std::string top = label();
        add("C: " + counter + " = 0");
        add("*" + top + " C: " + counter + " = " + counter + " + 1");
        const size_t poked = lines.size();
        const std::string head = random.pick(std::vector<std::string>{
            "C: n = n + ", "C: x = x * 2 + ", "T:the digit ", "T(", "C: a(", "C: s$(2,1) = \""});
        const std::string tail = head == "T(" ? " > 5):big" : head == "C: a(" ? ") = 1" : "";
        add(head + std::to_string(random.below(10)) + tail);
        // The poke is a line of its own, or one read from its text every time (a built-in
        // call), or the string of an X:.
        const std::string where = "@" + std::to_string(poked) + "," + std::to_string(head.size());
        switch (random.below(3)) {
            case 0:
                add("Px:" + where + ", " +
                    random.pick(std::vector<std::string>{"48 + " + counter + " % 10",
                                                         "48 + " + counter + " % 2", "55"}));
                break;
            case 1:
                add("Px:" + where + ", 48 + int(" + counter + " / 2)");
                break;
            default:
                add("X:\"Px:" + where + ", \" !! (48 + " + counter + " % 3)");
                break;
        }
        // Without a line of another statement between the poke and the next run of the line.
        if (random.chance(50)) add("T:#n #x #(a(1)) #s$");
        add("J(" + counter + " < " + std::to_string(random.below(12) + 3) + "):" + top);
    }

    void loop() {
        if (loops_open >= 2) return;
        ++loops_open;
        const std::string counter = "k" + std::to_string(labels);
        const std::string top = label();
        add("C: " + counter + " = 0");
        add("*" + top + (random.chance(50) ? " " : "\n") + "C: " + counter + " = " + counter +
            " + 1");
        for (int k = random.below(7) + 2; k > 0; --k)
            statement();
        add("J(" + counter + " < " + std::to_string(random.below(8) + 3) + "):" + top);
        --loops_open;
    }

    // The offsets that pokes and jumps by offset name are known once the text is complete: each
    // "@line,column" and "#@line" becomes the number, written with five digits, so that the
    // lines keep their lengths whatever the numbers.
    static std::string expand(const std::string& line, const std::vector<size_t>* offsets) {
        std::string out;
        for (size_t i = 0; i < line.size(); ++i) {
            const bool marked = line.compare(i, 2, "#@") == 0 || line[i] == '@';
            const size_t from = i + (line[i] == '#' ? 2 : 1);
            size_t end = from;
            while (marked && end < line.size() && std::isdigit(uint8_t(line[end])))
                ++end;
            if (!marked || end == from) {
                out += line[i];
                continue;
            }
            const size_t target_line = std::stoul(line.substr(from, end - from));
            size_t column = 0;
            size_t next = end;
            if (line[i] == '@' && next < line.size() && line[next] == ',') {
                size_t column_end = next + 1;
                while (column_end < line.size() && std::isdigit(uint8_t(line[column_end])))
                    ++column_end;
                column = std::stoul(line.substr(next + 1, column_end - next - 1));
                next = column_end;
            }
            size_t place = 0;
            if (offsets != nullptr && target_line < offsets->size())
                place = (*offsets)[target_line] + column;
            char digits[16];
            std::snprintf(digits, sizeof digits, "%05zu", place);
            if (line[i] == '#') out += '#';
            out += digits;
            i = next - 1;
        }
        return out;
    }

    std::string text(const std::string& line_end) const {
        std::vector<size_t> offsets;
        size_t at = 0;
        for (const std::string& line : lines) {
            offsets.push_back(at);
            at += expand(line, nullptr).size() + line_end.size();
        }
        std::string all;
        for (const std::string& line : lines)
            all += expand(line, &offsets) + line_end;
        return all;
    }
};

std::string make_program(Random& random, std::string& keys) {
    Program p(random);
    p.add("R: a program for the differential test of decoded lines");
    if (random.chance(15)) p.add("TS:m" + random.pick(std::vector<std::string>{"4", "13", "18"}));
    p.add("D: s$(12), t$(8), u$(20), a(6), b2(2)");
    p.add("C: s$ = \"abcdef\"; t$ = \"xy\"; u$ = \"hello world\"; i = 1; j = 2; n = 0");
    p.add("C: x = 3; ab = 0; cnt = 0; total = 0; w$ = 0");
    // Sometimes so many variables that the temporaries of a statement run short, or the table
    // is full.
    if (random.chance(10)) {
        const int made = 265 + random.below(20);
        for (int v = 0; v < made;) {
            std::string line = "C: ";
            for (int k = 0; k < 12 && v < made; ++k, ++v)
                line += (k ? "; v" : "v") + std::to_string(v) + " = " + std::to_string(v);
            p.add(line);
        }
    }
    p.ignore_errors = random.chance(50);
    if (p.ignore_errors) p.add("P:i");
    // The segment of the program text, for the pokes: it follows the data segment.
    p.add("C: seg0 = seg(\"\") + 4097");
    // Most lines run in loops, many times over: decoded from their second run on.
    for (int k = random.below(6) + 2; k > 0; --k) {
        if (random.chance(10)) {
            p.poking_loop();
        } else if (random.chance(70)) {
            p.loop();
        } else {
            p.statement();
        }
    }
    p.add("T:i=#i j=#j n=#n x=#x ab=#ab cnt=#cnt total=#total w=#w$ ");
    p.add("T:s=#s$ t=#t$ u=#u$ b=#%b a=#(a(0)) #(a(1)) #(a(2)) #(a(6)) b2=#(b2(1))");
    p.add("T:m=#%m l=#%l n=#%n len=#%len e=#%e");
    p.add("E:");
    for (int s = 0; s < subroutines; ++s) {
        p.first_callable = s + 1;
        p.add("*sub" + std::to_string(s));
        for (int k = random.below(3) + 1; k > 0; --k)
            p.statement();
        p.add("E:");
    }
    // A poke's segment is set by the poke line itself: Px: takes it from %a.
    for (std::string& line : p.lines) {
        if (line.rfind("Px:", 0) == 0 || line.rfind("X:\"Px:", 0) == 0)
            line = "C: %a = seg0\n" + line + "\nC: %a = 0";
    }
    // Go on after every error prompt; a few of them stop the run instead.
    keys.clear();
    for (int k = 0; k < 40; ++k)
        keys += random.chance(97) ? "x" : "{Ctrl-C}";
    return p.text(random.chance(20) ? "\r\n" : "\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: decoded_program_generator SEED COUNT FOLDER\n";
        return 2;
    }
    const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const int count = std::atoi(argv[2]);
    const std::string folder = argv[3];
    for (int i = 0; i < count; ++i) {
        Random random{seed * 1000003u + uint64_t(i) + 1};
        std::string keys;
        const std::string text = make_program(random, keys);
        char name[16];
        std::snprintf(name, sizeof name, "G%04d", i);
        std::ofstream(folder + "/" + name + ".PGM", std::ios::binary) << text;
        std::ofstream(folder + "/" + name + ".KEYS", std::ios::binary) << keys;
    }
    return 0;
}
