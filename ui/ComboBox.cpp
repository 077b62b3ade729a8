/*
 * A non-editable combo box whose click() signal fires only for changes of the current item made by
 * the user or by setListIndex(); the adding, removing and clearing methods set m_quiet, so the
 * index moves they cause stay silent. Items are inserted in sorted order when m_sorted is set,
 * each item carries a 32-bit integer as its data, and m_newIndex records where the last added item
 * landed so that its data can be set next. Adding never selects an item, and removing the selected
 * one leaves none selected.
 */
#include "ui/ComboBox.h"

#include "ui/KeyFilters.h"
#include "ui/ListOrder.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStandardItemModel>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_quiet)
            emit click();
    });
}

void ComboBox::addItem(const QString& text, int index)
{
    const QScopedValueRollback quiet(m_quiet, true);
    const int before = currentIndex();
    int at = index;
    if (at < 0 || at > count()) {
        at = count();
        // Sorting applies only when no position is given; an index past the end still appends. The
        // binary search finds the first item that sorts after text, so the new item goes after
        // equal ones.
        if (m_sorted && index < 0) {
            // After the last item that does not sort after the new text.
            int lo = 0, hi = count();
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (CompareListText(itemText(mid), text) <= 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            at = lo;
        }
    }
    // Every new item starts with data 0 until setItemData() gives it another value.
    QComboBox::insertItem(at, text, QVariant(qint32(0)));
    m_newIndex = at;
    if (before < 0 && currentIndex() >= 0)
        setCurrentIndex(-1); // QComboBox selects the first item of an empty box
}

void ComboBox::addItems(std::vector<ListEntry> entries)
{
    if (entries.empty())
        return;
    if (count() > 0) {
        for (const ListEntry& e : entries) {
            addItem(e.text);
            // This relies on addItem() having just set m_newIndex, so the data lands on the right
            // item even when sorting moved it.
            setItemData(m_newIndex, e.data);
        }
        return;
    }
    const QScopedValueRollback quiet(m_quiet, true);
    // The indices are sorted instead of the entries, so each text keeps its data; stable_sort
    // keeps equal texts in their given order.
    std::vector<size_t> order(entries.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    if (m_sorted)
        std::stable_sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
            return CompareListText(entries[a].text, entries[b].text) < 0;
        });
    // m_newIndex is where the last given entry ended up: entries c, a, b sort to order 1, 2, 0, so
    // entry 2 ("b") sits at 1.
    for (int i = 0; i < int(order.size()); ++i)
        if (order[size_t(i)] + 1 == entries.size())
            m_newIndex = i;
    if (auto* items = qobject_cast<QStandardItemModel*>(model())) {
        // Text and item data set before the rows go in: one insertion for the
        // whole box, no change signal per item.
        QList<QStandardItem*> rows;
        rows.reserve(qsizetype(order.size()));
        for (const size_t k : order) {
            auto* item = new QStandardItem(entries[k].text); // owned by the model below
            item->setData(QVariant(entries[k].data), Qt::UserRole);
            rows << item;
        }
        items->invisibleRootItem()->appendRows(rows);
    } else {
        QStringList texts;
        texts.reserve(qsizetype(entries.size()));
        for (const size_t k : order)
            texts << entries[k].text;
        QComboBox::insertItems(0, texts);
        for (int i = 0; i < int(order.size()); ++i)
            QComboBox::setItemData(i, QVariant(entries[order[size_t(i)]].data));
    }
    setCurrentIndex(-1); // adding never selects an item
}

void ComboBox::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    const QScopedValueRollback quiet(m_quiet, true);
    const bool wasSelected = index == currentIndex();
    QComboBox::removeItem(index);
    if (wasSelected)
        setCurrentIndex(-1);
}

void ComboBox::clear()
{
    const QScopedValueRollback quiet(m_quiet, true);
    QComboBox::clear();
    m_newIndex = -1;
}

qint32 ComboBox::itemData(int index) const
{
    // For an index outside the box the variant is invalid and toInt() gives 0.
    return QComboBox::itemData(index).toInt();
}

void ComboBox::setItemData(int index, qint32 value)
{
    if (index >= 0 && index < count())
        QComboBox::setItemData(index, QVariant(value));
}

void ComboBox::setListIndex(int index)
{
    // -1 is accepted and clears the selection; any other index outside the box is ignored.
    if (index < -1 || index >= count())
        return;
    setCurrentIndex(index); // emits click() when it changes
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    // The handler may change the key code passed by reference; when DiscardedByKeyPress returns
    // true, the combo box never sees the key.
    if (!DiscardedByKeyPress(event, [this](int& code) { emit keyPress(code); }))
        QComboBox::keyPressEvent(event);
}
