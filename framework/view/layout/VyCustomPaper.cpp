/*
 * Holds the page view's named paper sizes in a vector. The constructor fills it from a fixed table
 * of names with widths and heights in inches, and lookups go by index or by case-insensitive name.
 */
#include "framework/view/layout/VyCustomPaper.h"

namespace {
struct TPaperRow {
    const char *Name;
    float Width, Height;
};
// The rows are added in this order, so list indexes follow it; "Printer" comes first, with a width
// and a height of 0.
constexpr TPaperRow DefaultPapers[] = {
    {"Printer", 0, 0},
    {"Letter", 8.5f, 11},
    {"Legal", 8.5f, 14},
    {"Ledger", 11, 17},
    {"Statement", 5.5f, 8.5f},
    {"Executive", 7.25f, 10.5f},
    {"A3", 11.69f, 16.54f},
    {"A4", 8.27f, 11.69f},
    {"A5", 5.83f, 8.27f},
    {"B3", 14.33f, 20.28f},
    {"B4", 10.12f, 14.33f},
    {"B5", 7.17f, 10.12f},
    {"Folio", 8.5f, 13},
    {"Quarto", 8.47f, 10.83f},
    {"10x14", 10, 14},
    {"11x17", 11, 17},
    {"C size", 17, 22},
    {"US Std Fanfold", 11, 14.88f},
    {"Germand Std Fanfold", 8.5f, 12},
    {"German Legal Fanfold", 8.5f, 13},
    {"6x8", 6, 8},
    {"Foolscap", 13.5f, 17},
    {"Letter Plus", 9, 13.3f},
    {"A4 Plus", 8.77f, 14},
};
}  // namespace

QString TVyCustomPaperItem::DisplayName() const
{
    // For example, Letter gives "Letter - 8.50 X 11.00", with two decimals for each size.
    if (Name.isEmpty()) return {};
    return QStringLiteral("%1 - %2 X %3")
        .arg(Name, QString::number(double(WidthInches), 'f', 2),
             QString::number(double(HeightInches), 'f', 2));
}

TVyCustomPaperList::TVyCustomPaperList()
{
    for (const TPaperRow &r : DefaultPapers) {
        TVyCustomPaperItem &item = Add();
        item.Name = QString::fromLatin1(r.Name);
        item.WidthInches = r.Width;
        item.HeightInches = r.Height;
    }
}

TVyCustomPaperItem &TVyCustomPaperList::Add()
{
    // The reference returned points into the vector, so a later Add can invalidate it.
    items_.emplace_back();
    return items_.back();
}

const TVyCustomPaperItem *TVyCustomPaperList::GetItem(int index) const
{
    return index >= 0 && index < Count() ? &items_[size_t(index)] : nullptr;
}

const TVyCustomPaperItem *TVyCustomPaperList::Find(const QString &name) const
{
    // Names are compared without regard to case, so "a4" finds "A4", and the first match wins.
    for (const TVyCustomPaperItem &item : items_)
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0) return &item;
    return nullptr;
}
