#pragma once
// Tokenizer and parser of xBase expressions. Each parenthesised
// sub-expression and each function argument is read by its own pass; the
// operands and operators of a pass are then bound by their levels (lower
// binds tighter, one level groups from the left, .NOT. is a prefix).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TqdExpBaseObject;
class TqdExpHandler;

class TqdExpParser {
public:
    explicit TqdExpParser(TqdExpHandler &handler) : m_handler(handler) {}
    // Parses the whole expression; raises ECorvelExpression.
    std::unique_ptr<TqdExpBaseObject> Parse(std::string_view text);

    // Deepest nesting of parentheses and function calls, and tallest tree,
    // that an expression may have.
    static constexpr int MaxNesting = 200;
    static constexpr int MaxHeight = 1000;

private:
    struct Item {
        std::unique_ptr<TqdExpBaseObject> node;
        bool op = false;  // an operator still to be bound
    };

    std::unique_ptr<TqdExpBaseObject> pass(std::string_view text);
    void tokenize(std::string_view text, std::vector<Item> &items);
    size_t readOperand(std::string_view text, size_t pos, std::vector<Item> &items);
    size_t readOperator(std::string_view text, size_t pos, std::vector<Item> &items);
    size_t readName(std::string_view text, size_t pos, std::vector<Item> &items);
    std::unique_ptr<TqdExpBaseObject> bind(std::vector<Item> &items, size_t &index, int maxLevel);
    void pushOperand(std::vector<Item> &items, std::unique_ptr<TqdExpBaseObject> node);
    void checkHeight(TqdExpBaseObject &node);
    [[noreturn]] void syntaxError() const;

    TqdExpHandler &m_handler;
    std::string m_whole;
    int m_nesting = 0;
};
