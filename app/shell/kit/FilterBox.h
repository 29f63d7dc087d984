// A declared filter of a work window and the control that shows it: a text
// box, a drop-down list or a row of radio buttons. Each filter sets one or
// more query parameters; a filter that is not set gives "%".
//
// Items of a list come first from the declaration (text and the values of
// the filter's parameters, e.g. "전체" -> "%", "좌" -> "D01"), then from the
// filter's item query (its first column the text, its second, when there is
// one, the value; a one-column item is matched as the filter's Match says).
#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

#include "app/shell/kit/LikePattern.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class TDModule;

enum class TFilterKind { Text, List, Radio };

struct TFilterItem {
    TFilterItem() = default;
    TFilterItem(QString Text_, QStringList Values_)
        : Text(std::move(Text_)), Values(std::move(Values_))
    {}
    QString Text;
    QStringList Values;  // one per parameter of the filter
};

struct TFilterDecl {
    TFilterDecl() = default;
    TFilterDecl(QString Name_, QString Caption_, TFilterKind Kind_, QStringList Params_,
                TLikeMatch Match_ = TLikeMatch::Pattern, std::vector<TFilterItem> Items_ = {},
                QString ItemsSql_ = {}, QStringList SkipItems_ = {}, int MaxLength_ = 0)
        : Name(std::move(Name_)), Caption(std::move(Caption_)), Kind(Kind_),
          Params(std::move(Params_)), Match(Match_), Items(std::move(Items_)),
          ItemsSql(std::move(ItemsSql_)), SkipItems(std::move(SkipItems_)), MaxLength(MaxLength_)
    {}
    QString Name;  // the control's object name, e.g. "CBox_Bank"
    QString Caption;
    TFilterKind Kind = TFilterKind::Text;
    QStringList Params;  // the parameters it sets, e.g. {"VNAME"}
    TLikeMatch Match = TLikeMatch::Pattern;
    std::vector<TFilterItem> Items;
    QString ItemsSql;       // our own fixed text, run on the map database
    QStringList SkipItems;  // item-query texts left out (e.g. "미지정")
    int MaxLength = 0;      // text boxes: at most this many characters (0: any)
};

class TFilterBox : public QWidget {
public:
    explicit TFilterBox(const TFilterDecl &Decl, QWidget *Parent = nullptr);
    const TFilterDecl &Decl() const { return decl_; }
    // Fills a list from its items and item query (the first item chosen);
    // raises EVyDatabaseError when the item query fails.
    void Fill(TDModule *Data);
    // The parameter values, one per parameter.
    QStringList Values() const;
    // The chosen list item or radio button (0 the first); -1 for a text box.
    int ItemIndex() const;
    void SetItemIndex(int Index);
    QString Text() const;
    void SetText(const QString &Text);

    QLineEdit *Edit() const { return edit_; }
    QComboBox *Combo() const { return combo_; }

private:
    TFilterDecl decl_;
    std::vector<TFilterItem> items_;
    QLineEdit *edit_ = nullptr;
    QComboBox *combo_ = nullptr;
    QButtonGroup *radios_ = nullptr;
};
