/*
 * Turns expression text into a node tree in two stages for each nesting level. tokenize scans a
 * trimmed text into a flat list of operand and operator items, reading names, literals and
 * parenthesised parts (the latter by recursing into pass). bind then folds that list into a tree
 * by binding level, and function arguments are parsed by further pass calls. m_nesting counts the
 * active pass, bind and argument levels, checkHeight tracks the tree height, and both raise
 * CannotEvaluate past their limits. Operand nodes also raise the handler's operand count, width
 * and decimals.
 */
#include "tablelib/expr/TqdExpParser.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/expr/QdExpDate.h"
#include "tablelib/expr/QdExpText.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/expr/TqdExpNodes.h"
#include "tablelib/expr/TqdExpRegistry.h"

#include <algorithm>

namespace {

[[noreturn]] void raise(std::string message)
{
    throw ECorvelExpression(std::move(message));
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isNameChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

bool startsWithNoCase(std::string_view text, size_t pos, std::string_view word)
{
    // word must already be in upper case, since only the text side is folded.
    if (text.size() - pos < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = text[pos + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != word[i]) return false;
    }
    return true;
}

// Skips a quoted or bracketed run that starts at pos; returns the position of
// its closing character, or npos.
size_t skipQuoted(std::string_view text, size_t pos)
{
    char close = text[pos];
    if (close == '[')
        close = ']';
    else if (close == '{')
        close = '}';
    // There is no escape: the first matching closer ends the run, so a quote cannot occur inside
    // text quoted with the same character.
    return text.find(close, pos + 1);
}

bool opensQuoted(char c)
{
    return c == '\'' || c == '"' || c == '[' || c == '{';
}

// Position of the ")" that closes the "(" at pos, skipping quoted text; npos
// when there is none.
size_t matchingParen(std::string_view text, size_t pos)
{
    int depth = 0;
    for (size_t i = pos; i < text.size(); ++i) {
        const char c = text[i];
        if (opensQuoted(c)) {
            // Parentheses inside quoted text are not counted, and an unclosed quote ends the
            // search with npos.
            i = skipQuoted(text, i);
            if (i == std::string_view::npos) return i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) return i;
        }
    }
    return std::string_view::npos;
}

// Splits an argument text at the commas outside parentheses and quoted text.
std::vector<std::string_view> splitArguments(std::string_view text)
{
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (opensQuoted(c)) {
            const size_t close = skipQuoted(text, i);
            // An unclosed quote stops the split and leaves the rest in the last part; at least one
            // part is always returned, so an empty argument list yields one empty part.
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

struct OpText {
    const char *text;
    TqdExpOp op;
};

// Each entry is matched whole against the symbol run that readOperator collects, so two-character
// forms such as <> and >= are told apart from < and >.
const OpText SymbolOps[] = {
    {"^", TqdExpOp::Power},         {"**", TqdExpOp::Power},        {"*", TqdExpOp::Multiply},
    {"/", TqdExpOp::Divide},        {"+", TqdExpOp::Add},           {"-", TqdExpOp::Subtract},
    {"=", TqdExpOp::Equal},         {"#", TqdExpOp::NotEqual},      {"<>", TqdExpOp::NotEqual},
    {"!=", TqdExpOp::NotEqual},     {">", TqdExpOp::Greater},       {"<", TqdExpOp::Less},
    {">=", TqdExpOp::GreaterEqual}, {"=>", TqdExpOp::GreaterEqual}, {"<=", TqdExpOp::LessEqual},
    {"=<", TqdExpOp::LessEqual},    {"$", TqdExpOp::Contained},     {"==", TqdExpOp::ExactlyEqual},
};

const OpText WordOps[] = {
    {"EQ", TqdExpOp::Equal}, {"NE", TqdExpOp::NotEqual},     {"GT", TqdExpOp::Greater},
    {"LT", TqdExpOp::Less},  {"GE", TqdExpOp::GreaterEqual}, {"LE", TqdExpOp::LessEqual},
    {"AND", TqdExpOp::And},  {"OR", TqdExpOp::Or},
};

}  // namespace

std::unique_ptr<TqdExpBaseObject> TqdExpParser::Parse(std::string_view text)
{
    // The whole text is kept for syntax error messages, and the nesting count is reset because a
    // raise skips its decrements.
    m_whole.assign(text);
    m_nesting = 0;
    return pass(text);
}

void TqdExpParser::syntaxError() const
{
    raise(QdFormat(qdmsg::SyntaxError, {m_whole}));
}

void TqdExpParser::checkHeight(TqdExpBaseObject &node)
{
    int h = 0;
    if (node.left) h = std::max(h, node.left->depth);
    if (node.right) h = std::max(h, node.right->depth);
    if (node.Kind() == enFunction) {
        auto &f = static_cast<TqdExpFunction &>(node);
        for (size_t i = 0; i < f.ArgumentCount(); ++i) h = std::max(h, f.Argument(i)->depth);
    }
    // Height is one more than the tallest child, function arguments included, so a leaf keeps 1.
    node.depth = h + 1;
    if (node.depth > MaxHeight) raise(qdmsg::CannotEvaluate);
}

std::unique_ptr<TqdExpBaseObject> TqdExpParser::pass(std::string_view text)
{
    if (++m_nesting > MaxNesting) raise(qdmsg::CannotEvaluate);
    // Control characters are trimmed from both ends; an empty or blank text gives a null root, as
    // the inside of "()" does.
    text = QdExpTrimLeft(QdExpTrimRight(text));
    std::vector<Item> items;
    tokenize(text, items);
    std::unique_ptr<TqdExpBaseObject> root;
    if (!items.empty()) {
        size_t index = 0;
        // Level 8 admits every binary operator; items left unbound, or no root at all, is an
        // error.
        root = bind(items, index, 8);
        if (index != items.size() || !root) raise(qdmsg::CannotEvaluate);
    }
    --m_nesting;
    return root;
}

void TqdExpParser::tokenize(std::string_view text, std::vector<Item> &items)
{
    bool operand = true;
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        if (pos >= text.size()) break;
        if (operand) {
            // A .NOT. prefix keeps an operand expected.
            size_t notLen = 0;
            // A NOT word counts only when no name character follows, so a field named NOTE is read
            // as an operand.
            if (text[pos] == '!')
                notLen = 1;
            else if (startsWithNoCase(text, pos, ".NOT."))
                notLen = 5;
            else if (startsWithNoCase(text, pos, "NOT") &&
                     (pos + 3 == text.size() || !isNameChar(text[pos + 3])))
                notLen = 3;
            if (notLen) {
                // The .NOT. item is pushed while an operand is still expected, so "!!A" stacks two
                // prefixes.
                items.push_back({std::make_unique<TqdExpOperator>(
                                     TqdExpOp::Not, m_handler.m_caseInsensitive,
                                     m_handler.m_wildcards, m_handler.WildcardAny()),
                                 true});
                pos += notLen;
                continue;
            }
            pos = readOperand(text, pos, items);
            // Operands and operators alternate from here on; two operands in a row, as in "A B",
            // end in a syntax error in readOperator.
            operand = false;
        } else {
            pos = readOperator(text, pos, items);
            operand = true;
        }
    }
}

void TqdExpParser::pushOperand(std::vector<Item> &items, std::unique_ptr<TqdExpBaseObject> node)
{
    checkHeight(*node);
    ++m_handler.m_operands;
    // Only field variables and numeric literals feed width and decimals; for example, a field of
    // width 10 with 2 decimals and the literal 3.125 give 10 and 3.
    if (node->Kind() == enFieldvar || node->Kind() == enNumLit) {
        m_handler.m_width = std::max(m_handler.m_width, node->Width());
        m_handler.m_decimals = std::max(m_handler.m_decimals, node->Decimals());
    }
    items.push_back({std::move(node), false});
}

size_t TqdExpParser::readOperand(std::string_view text, size_t pos, std::vector<Item> &items)
{
    const char c = text[pos];
    if (c == '(') {
        const size_t close = matchingParen(text, pos);
        if (close == std::string_view::npos) raise(qdmsg::MissingParen);
        auto container = std::make_unique<TqdExpContainer>();
        // The inside of the parentheses is parsed as its own expression and hung as the
        // container's right child.
        container->right = pass(text.substr(pos + 1, close - pos - 1));
        pushOperand(items, std::move(container));
        return close + 1;
    }
    if (c == '.') {
        const size_t close = text.find('.', pos + 1);
        if (close == std::string_view::npos) raise(qdmsg::MissingPeriod);
        // A logical literal runs to the next period and is upper-cased, so .t. and .F. are
        // accepted and anything else raises.
        const std::string lit = QdExpUpperName(text.substr(pos, close - pos + 1));
        if (lit != ".T." && lit != ".F.") raise(qdmsg::ExpectingLogical);
        pushOperand(items, std::make_unique<TqdExpBlnLit>(lit == ".T."));
        return close + 1;
    }
    if (isLetter(c) || c == '_') return readName(text, pos, items);
    if (c == '"' || c == '\'' || c == '[' || c == '{') {
        const size_t close = skipQuoted(text, pos);
        if (close == std::string_view::npos)
            raise(QdFormat(qdmsg::MissingQuote, {std::string(1, c)}));
        const std::string_view body = text.substr(pos + 1, close - pos - 1);
        // Braces hold a date; a text that is not a valid date becomes Julian 0, the blank date.
        if (c == '{')
            pushOperand(items, std::make_unique<TqdExpDateLit>(QdExpTextToJulian(body)));
        else
            pushOperand(items, std::make_unique<TqdExpTextLit>(std::string(body)));
        return close + 1;
    }
    if (c == '+' || c == '-' || isDigit(c)) {
        // A sign is read as part of a number only in operand position, so in A-5 it is the
        // operator and in A=-5 it is part of the literal; only digits and periods follow, with no
        // exponent.
        size_t end = pos + 1;
        while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) ++end;
        pushOperand(items, std::make_unique<TqdExpNumLit>(text.substr(pos, end - pos)));
        return end;
    }
    syntaxError();
}

size_t TqdExpParser::readName(std::string_view text, size_t pos, std::vector<Item> &items)
{
    size_t end = pos;
    while (end < text.size() && isNameChar(text[end])) ++end;
    std::string name(text.substr(pos, end - pos));

    size_t after = end;
    while (after < text.size() && isBlank(text[after])) ++after;
    // A name followed, after blanks, by an opening parenthesis is a function call.
    if (after < text.size() && text[after] == '(') {
        const size_t close = matchingParen(text, after);
        if (close == std::string_view::npos) raise(qdmsg::MissingParen);
        const std::string upper = QdExpUpperName(name);
        // Global functions are looked up before the table link's, by the upper-cased name, and the
        // link is told of an unknown name before the error is raised.
        TqdUserDefFunction *function = QdGlobalFunctions().Find(upper);
        TqdExpUserLink *link = m_handler.m_link;
        if (!function && link) function = link->FindFunction(upper);
        if (!function) {
            if (link) link->UnknownFunction(name);
            raise(QdFormat(qdmsg::NoFunction, {name}));
        }
        auto node = std::make_unique<TqdExpFunction>(m_handler, *function, upper);
        if (++m_nesting > MaxNesting) raise(qdmsg::CannotEvaluate);
        for (std::string_view arg : splitArguments(text.substr(after + 1, close - after - 1))) {
            // F(A,,B) thus has two arguments, and ArgumentGet with index 1 gets B.
            if (QdExpTrimLeft(QdExpTrimRight(arg)).empty())
                continue;  // empty arguments are dropped
            node->AddArgument(pass(arg));
        }
        --m_nesting;
        pushOperand(items, std::move(node));
        return close + 1;
    }

    // A variable: NAME, ALIAS.NAME or ALIAS->NAME.
    for (;;) {
        // Global variables are looked up before the link's, and a name that is found stops the
        // loop before any period, so in A.AND.B a known A is followed by the .AND. operator.
        TqdUserDefFieldVar *variable = QdGlobalVariables().Find(name);
        if (!variable && m_handler.m_link) variable = m_handler.m_link->FindVariable(name);
        if (variable) {
            pushOperand(items, std::make_unique<TqdExpFieldvar>(*variable));
            return end;
        }
        size_t next = end;
        if (text.substr(end, 2) == "->")
            next = end + 2;
        else if (end < text.size() && text[end] == '.')
            next = end + 1;
        // Without a qualifier followed by a letter or underscore, the name is unknown; the message
        // depends on whether a link exists.
        if (next == end || next >= text.size() || !(isLetter(text[next]) || text[next] == '_')) {
            if (!m_handler.m_link) raise(QdFormat(qdmsg::UnknownVariable, {name}));
            raise(QdFormat(qdmsg::NoFunction, {name}));
        }
        end = next;
        while (end < text.size() && isNameChar(text[end])) ++end;
        // Both ALIAS->NAME and ALIAS.NAME are looked up as ALIAS.NAME on the next turn.
        name += '.';
        name.append(text.substr(next, end - next));
    }
}

size_t TqdExpParser::readOperator(std::string_view text, size_t pos, std::vector<Item> &items)
{
    const auto push = [&](TqdExpOp op) {
        items.push_back(
            {std::make_unique<TqdExpOperator>(op, m_handler.m_caseInsensitive,
                                              m_handler.m_wildcards, m_handler.WildcardAny()),
             true});
    };
    const char c = text[pos];
    if (std::string_view("!#$*+-/<=>^").find(c) != std::string_view::npos) {
        size_t end = pos + 1;
        // After the first symbol, the run takes only *, <, = and >, so => and ** are each one
        // symbol, while =- splits into = and a signed operand.
        while (end < text.size() &&
               std::string_view("*<=>").find(text[end]) != std::string_view::npos)
            ++end;
        const std::string_view symbol = text.substr(pos, end - pos);
        for (const OpText &o : SymbolOps) {
            if (symbol == o.text) {
                push(o.op);
                return end;
            }
        }
        syntaxError();
    }
    size_t start = pos;
    // A word operator opened by a period must also be closed by one, as in .AND.; a bare word such
    // as AND or EQ needs none.
    if (c == '.') ++start;
    size_t end = start;
    while (end < text.size() && isLetter(text[end])) ++end;
    if (end == start) syntaxError();
    const std::string word = QdExpUpperName(text.substr(start, end - start));
    if (c == '.') {
        if (end >= text.size() || text[end] != '.') syntaxError();
        ++end;
    }
    for (const OpText &o : WordOps) {
        if (word == o.text) {
            push(o.op);
            return end;
        }
    }
    syntaxError();
}

std::unique_ptr<TqdExpBaseObject> TqdExpParser::bind(std::vector<Item> &items, size_t &index,
                                                     int maxLevel)
{
    if (++m_nesting > MaxNesting) raise(qdmsg::CannotEvaluate);
    std::unique_ptr<TqdExpBaseObject> node;
    if (index < items.size()) {
        Item &item = items[index];
        if (item.op && static_cast<TqdExpOperator &>(*item.node).Op() == TqdExpOp::Not) {
            // .NOT. applies to everything that binds tighter than itself.
            node = std::move(item.node);
            ++index;
            // Maximum level 5 lets .NOT. take comparisons and arithmetic but stop at .AND. and
            // .OR., so .NOT. A = B .AND. C is (.NOT. (A = B)) .AND. C.
            node->right = bind(items, index, 5);
            checkHeight(*node);
        } else if (!item.op) {
            node = std::move(item.node);
            ++index;
        }
    }
    while (index < items.size() && items[index].op) {
        auto &op = static_cast<TqdExpOperator &>(*items[index].node);
        const int level = op.Level();
        // Stops at an operator looser than allowed and returns the node to the caller that is
        // binding at that level.
        if (level > maxLevel || op.Op() == TqdExpOp::Not) break;
        std::unique_ptr<TqdExpBaseObject> opNode = std::move(items[index].node);
        ++index;
        opNode->left = std::move(node);
        // The right side may only take operators tighter than this one, so equal levels group to
        // the left: 2 ^ 3 ^ 2 gives (2 ^ 3) ^ 2 = 64, and A - B - C gives (A - B) - C.
        opNode->right = bind(items, index, level - 1);
        checkHeight(*opNode);
        node = std::move(opNode);
    }
    --m_nesting;
    return node;
}
