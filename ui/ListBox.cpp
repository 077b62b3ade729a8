/*
 * Keeps list-box entries as slots into one shared character buffer and serves them to a QListView
 * through a model. The model can read further entries lazily from a source function, in batches,
 * as the view scrolls or as a widget call needs an index further on. A sorted list checks each
 * batch's text order; once a batch is out of order, the model reads everything left and sorts it
 * all. The widget holds the sort flag, the last reported selection and the place of the last added
 * entry. It makes its own selection changes with m_quiet set, so only changes the user makes emit
 * click().
 */
#include "ui/ListBox.h"

#include "ui/KeyFilters.h"
#include "ui/ListOrder.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <memory>

void ListEntries::reserve(size_t entries, qsizetype characters)
{
    m_slots.reserve(entries);
    m_chars.reserve(characters);
}

void ListEntries::add(QStringView text, qint32 data)
{
    // The slot's offset is the buffer length before the append, so text() finds the entry with
    // mid(at, size). For example, with "ab" already in the buffer, adding "cde" gives the slot {2,
    // 3}.
    m_slots.push_back({m_chars.size(), text.size(), data});
    m_chars.append(text);
}

void ListEntries::insert(size_t at, QStringView text, qint32 data)
{
    // Only the slot goes to position at; the text is still appended at the buffer's end. Slot
    // order and buffer order can therefore differ, which is why text() always goes through the
    // offsets.
    m_slots.insert(m_slots.begin() + qsizetype(at), {m_chars.size(), text.size(), data});
    m_chars.append(text);
}

void ListEntries::remove(size_t at)
{
    // The text stays in the buffer until the entries are cleared.
    m_slots.erase(m_slots.begin() + qsizetype(at));
    // With no slot left, no offset refers to the buffer, so its characters can be dropped.
    if (m_slots.empty())
        m_chars.resize(0);
}

void ListEntries::reorder(const std::vector<size_t>& order)
{
    // order[k] names the old slot that goes to position k. For example, order {2, 0, 1} on slots
    // A, B, C gives C, A, B. Only the small slots are copied, never the texts.
    std::vector<Slot> ordered;
    ordered.reserve(order.size());
    for (const size_t k : order)
        ordered.push_back(m_slots[k]);
    m_slots = std::move(ordered);
}

void ListEntries::clear()
{
    m_slots.clear();
    m_chars.resize(0); // unlike clear(), keeps the buffer
}

namespace {
// Entries read at a time when the view scrolls to the end of those read.
constexpr int FetchBatch = 64;
} // namespace

std::vector<size_t> SortedOrder(const ListEntries& entries)
{
    const size_t n = entries.size();
    // Keys sorted with their entry numbers beside them: the sort reads one
    // contiguous array instead of jumping through the entries.
    struct Keyed {
        ListSortKey key;
        size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(n);
    for (size_t k = 0; k < n; ++k)
        keyed.push_back({ListSortKey(entries.text(k)), k});
    // The sort key decides first, ties fall back to the full text comparison, and the entry number
    // breaks any tie left. The result is a strict order that behaves like a stable sort.
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        int r = a.key.compare(b.key);
        if (r == 0)
            r = CompareListText(entries.text(a.index), entries.text(b.index));
        return r != 0 ? r < 0 : a.index < b.index;
    });
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = keyed[k].index;
    return order;
}

int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent never has children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_entries.text(size_t(index.row())).toString();
    // UserRole exposes the item data; every other role, and any row past the end, gives an empty
    // QVariant.
    if (role == Qt::UserRole)
        return m_entries.data(size_t(index.row()));
    return {};
}

bool ListBoxModel::canFetchMore(const QModelIndex& parent) const
{
    // A source is held only while it may have more, because readBatch drops it once it reports
    // nothing left.
    return !parent.isValid() && m_source;
}

void ListBoxModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        readBatch(FetchBatch);
}

void ListBoxModel::readUpTo(int index)
{
    // Each round asks for at least FetchBatch entries. For example, with 10 entries loaded and
    // index 100, it asks for max(64, 91) = 91. A negative index reads nothing, since size is never
    // <= -1.
    while (m_source && int(m_entries.size()) <= index)
        readBatch(qMax(FetchBatch, index + 1 - int(m_entries.size())));
}

void ListBoxModel::readAll()
{
    while (m_source)
        readBatch(4096);
}

void ListBoxModel::readBatch(int count)
{
    if (!m_source)
        return;
    ListEntries batch;
    bool more = m_source(batch, count);
    bool inOrder = true;
    // The batch must continue the loaded list: the last loaded entry is compared with the batch's
    // first entry, then each adjacent pair inside the batch is compared.
    if (m_sorted && !batch.empty()) {
        if (!m_entries.empty())
            inOrder = CompareListText(m_entries.text(m_entries.size() - 1), batch.text(0)) <= 0;
        for (size_t k = 1; inOrder && k < batch.size(); ++k)
            inOrder = CompareListText(batch.text(k - 1), batch.text(k)) <= 0;
    }
    // Rows already shown will move, so the whole list is rebuilt into one buffer, sorted, and
    // swapped in with a model reset rather than row inserts. The source is dropped because
    // everything has been read.
    if (!inOrder) {
        // Out of text order: everything, read and sorted as one batch.
        while (more)
            more = m_source(batch, 4096);
        ListEntries all;
        all.reserve(m_entries.size() + batch.size(), m_entries.characters() + batch.characters());
        for (size_t k = 0; k < m_entries.size(); ++k)
            all.add(m_entries.text(k), m_entries.data(k));
        for (size_t k = 0; k < batch.size(); ++k)
            all.add(batch.text(k), batch.data(k));
        all.reorder(SortedOrder(all));
        beginResetModel();
        m_entries = std::move(all);
        m_source = {};
        endResetModel();
        return;
    }
    // The source is dropped even when the batch is empty, so canFetchMore stops asking for more.
    if (!more)
        m_source = {};
    if (batch.empty())
        return;
    const int first = int(m_entries.size());
    // In-order batches are appended after the last row, announced as one insert range.
    beginInsertRows({}, first, first + int(batch.size()) - 1);
    for (size_t k = 0; k < batch.size(); ++k)
        m_entries.add(batch.text(k), batch.data(k));
    endInsertRows();
}

void ListBoxModel::insert(int at, QStringView text, qint32 data)
{
    // at must be within 0..size. beginInsertRows runs before the change and endInsertRows after
    // it, as the view requires.
    beginInsertRows({}, at, at);
    m_entries.insert(size_t(at), text, data);
    endInsertRows();
}

void ListBoxModel::remove(int at)
{
    beginRemoveRows({}, at, at);
    m_entries.remove(size_t(at));
    endRemoveRows();
}

void ListBoxModel::clear()
{
    // The source is dropped even when there are no entries, so an empty list never fetches again.
    m_source = {};
    if (m_entries.empty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void ListBoxModel::reset(ListEntries entries)
{
    reset(std::move(entries), {}, false);
}

void ListBoxModel::reset(ListEntries entries, ListSource source, bool sorted)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_source = std::move(source);
    m_sorted = sorted;
    endResetModel();
}

// m_entries is set to a fresh object so the model stays valid after the move; the taken entries
// are emptied but keep their buffers for a refill.
ListEntries ListBoxModel::take()
{
    beginResetModel();
    ListEntries taken = std::move(m_entries);
    m_entries = ListEntries();
    m_source = {};
    endResetModel();
    taken.clear();
    return taken;
}

void ListBoxModel::setData(int at, qint32 value)
{
    m_entries.setData(size_t(at), value);
}

ListBox::ListBox(QWidget* parent) : QListView(parent), m_model(new ListBoxModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true); // no per-entry layout: thousands of entries stay fast
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    // While m_quiet is set, the handler only records the index. Otherwise it emits click() when
    // the selection differs from the last one reported, so re-selecting the same row stays silent.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int now = listIndex();
        if (m_quiet) {
            m_lastIndex = now;
            return;
        }
        if (now != m_lastIndex) {
            m_lastIndex = now;
            emit click();
        }
    });
}

int ListBox::sortedPlace(const QString& text) const
{
    // Among the entries read so far; at their end, more are read until one
    // sorts after the text or none are left.
    for (;;) {
        const ListEntries& entries = m_model->entries();
        // This is an upper-bound search: lo ends at the first entry that sorts after text, so a
        // new entry follows any equal ones. For example, with a, b, b, c and text b, lo ends at 3.
        size_t lo = 0, hi = entries.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (CompareListText(entries.text(mid), text) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        // A place at the very end is final only once the source is exhausted. Otherwise one more
        // batch is read and the search runs again.
        if (lo < entries.size() || m_model->complete())
            return int(lo);
        m_model->readUpTo(int(entries.size()));
    }
}

void ListBox::selectQuietly(int index)
{
    // The rollback restores m_quiet on every return path, so the selection change emits no
    // click().
    const QScopedValueRollback quiet(m_quiet, true);
    if (index < 0)
        selectionModel()->clear();
    else
        selectionModel()->setCurrentIndex(m_model->index(index),
                                          QItemSelectionModel::ClearAndSelect);
    m_lastIndex = listIndex();
}

void ListBox::addItem(const QString& text, int index)
{
    const QScopedValueRollback quiet(m_quiet, true);
    // Reads far enough for index to become an existing insertion position.
    if (index > loadedCount())
        m_model->readUpTo(index - 1);
    int at = index;
    // Any negative index, or one still past the end, goes to the end of an unsorted list. A sorted
    // list places a negative index by text; an explicit index is used as given, even on a sorted
    // list.
    if (at < 0 || at > loadedCount())
        at = (m_sorted && index < 0) ? sortedPlace(text) : listCount();
    m_model->insert(at, text, 0);
    m_newIndex = at;
    m_lastIndex = listIndex();
}

void ListBox::addItems(ListEntries entries)
{
    if (entries.empty())
        return;
    const QScopedValueRollback quiet(m_quiet, true);
    // The whole list is read first so the merge covers every entry, not only those loaded so far.
    m_model->readAll();
    const ListEntries& old = m_model->entries();
    const size_t n = entries.size();

    // The new entries in their order: as given, or sorted (stable: equal
    // texts keep their given order).
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = k;
    // Entries that come in text order already (a query ordered by an index)
    // need no sort.
    bool inOrder = true;
    for (size_t k = 1; m_sorted && inOrder && k < n; ++k)
        inOrder = CompareListText(entries.text(k - 1), entries.text(k)) <= 0;
    const bool sort = m_sorted && !inOrder;
    if (sort)
        order = SortedOrder(entries);

    // newIndex is where the last given entry (number n-1) lands. For example, with texts c, a, b
    // the order is {1, 2, 0}, so entry 2 sits at place 1.
    if (old.empty()) {
        // Only the new entries: put in order where they are.
        const auto last = std::find(order.begin(), order.end(), n - 1);
        m_newIndex = int(last - order.begin());
        if (sort)
            entries.reorder(order);
        m_model->reset(std::move(entries));
        selectQuietly(-1);
        return;
    }

    // Merge with the old entries: unsorted after them; sorted, each new
    // entry after every old one that does not sort after it. The selected
    // entry stays selected.
    const int selected = listIndex();
    int newSelected = -1;
    ListEntries merged;
    // Room for a few more (the new-record entry) without moving the texts.
    merged.reserve(old.size() + n + 4, old.characters() + entries.characters() + 64);
    size_t i = 0;
    // Records the new position of the selected old entry as it is copied, so the selection can be
    // restored after the reset.
    auto takeOld = [&] {
        if (int(i) == selected)
            newSelected = int(merged.size());
        merged.add(old.text(i), old.data(i));
        ++i;
    };
    if (!m_sorted)
        while (i < old.size())
            takeOld();
    for (const size_t k : order) {
        // When sorted, old entries that compare equal to or before the new one go first, so new
        // entries follow equal old texts.
        while (m_sorted && i < old.size() && CompareListText(old.text(i), entries.text(k)) <= 0)
            takeOld();
        if (k + 1 == n)
            m_newIndex = int(merged.size());
        merged.add(entries.text(k), entries.data(k));
    }
    while (i < old.size())
        takeOld();

    m_model->reset(std::move(merged));
    selectQuietly(newSelected);
}

void ListBox::setEntries(ListEntries first, ListSource rest)
{
    const QScopedValueRollback quiet(m_quiet, true);
    // The first entries are given to the model as its first batch, so that
    // a sorted list checks their order like that of every later one.
    const int given = int(first.size());
    auto pending = std::make_shared<ListEntries>(std::move(first));
    // The first call hands over all first entries, whatever count is, and then reports whether a
    // rest exists; later calls go to rest. pending lives in a shared_ptr because the std::function
    // must stay copyable while this state persists across calls.
    ListSource source = [pending, rest = std::move(rest)](ListEntries& into, int count) {
        if (pending->empty())
            return rest ? rest(into, count) : false;
        for (size_t k = 0; k < pending->size(); ++k)
            into.add(pending->text(k), pending->data(k));
        pending->clear();
        return bool(rest);
    };
    m_model->reset({}, std::move(source), m_sorted);
    // This read hands over the first entries as the model's first batch; with none given,
    // readUpTo(-1) reads nothing.
    m_model->readUpTo(given - 1);
    m_newIndex = loadedCount() - 1;
    selectQuietly(-1);
}

int ListBox::listCount() const
{
    // Counting means reading the source to its end.
    m_model->readAll();
    return int(m_model->entries().size());
}

const ListEntries& ListBox::entries() const
{
    m_model->readAll();
    return m_model->entries();
}

void ListBox::addItems(const std::vector<ListEntry>& entries)
{
    ListEntries batch;
    qsizetype characters = 0;
    for (const ListEntry& e : entries)
        characters += e.text.size();
    // Counting the characters first lets a single reserve size the buffer, so it is not regrown
    // during the adds.
    batch.reserve(entries.size(), characters);
    for (const ListEntry& e : entries)
        batch.add(e.text, e.data);
    addItems(std::move(batch));
}

void ListBox::addItems(const QStringList& texts)
{
    ListEntries batch;
    for (const QString& t : texts)
        batch.add(t, 0);
    addItems(std::move(batch));
}

void ListBox::removeItem(int index)
{
    // Reads up to the index before the bounds check, so entries not yet loaded can be removed.
    m_model->readUpTo(index);
    if (index < 0 || index >= loadedCount())
        return;
    const QScopedValueRollback quiet(m_quiet, true);
    m_model->remove(index);
    m_lastIndex = listIndex();
}

void ListBox::clear()
{
    const QScopedValueRollback quiet(m_quiet, true);
    m_model->clear();
    m_lastIndex = -1;
    m_newIndex = -1;
}

ListEntries ListBox::takeEntries()
{
    const QScopedValueRollback quiet(m_quiet, true);
    ListEntries taken = m_model->take();
    m_lastIndex = -1;
    m_newIndex = -1;
    return taken;
}

// An index outside the list gives 0.
qint32 ListBox::itemData(int index) const
{
    m_model->readUpTo(index);
    if (index < 0 || index >= loadedCount())
        return 0;
    return m_model->entries().data(size_t(index));
}

void ListBox::setItemData(int index, qint32 value)
{
    m_model->readUpTo(index);
    if (index >= 0 && index < loadedCount())
        m_model->setData(index, value);
}

int ListBox::listIndex() const
{
    // With single selection there is at most one selected row.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// This is not quiet, so a changed selection emits click(). -1 clears the selection; indexes below
// -1 or past the end are ignored.
void ListBox::setListIndex(int index)
{
    m_model->readUpTo(index);
    if (index < -1 || index >= loadedCount())
        return;
    if (index < 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex mi = m_model->index(index);
        selectionModel()->setCurrentIndex(mi, QItemSelectionModel::ClearAndSelect);
        scrollTo(mi);
    }
}

QString ListBox::list(int index) const
{
    // An index outside the list gives an empty string.
    m_model->readUpTo(index);
    if (index < 0 || index >= loadedCount())
        return {};
    return m_model->entries().text(size_t(index)).toString();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // keyPress is emitted through the callback; the view handles the key only when the call
    // returns false.
    if (!DiscardedByKeyPress(event, [this](int& code) { emit keyPress(code); }))
        QListView::keyPressEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler runs first, so the selection is updated before dblClick() is emitted.
    QListView::mouseDoubleClickEvent(event);
    emit dblClick();
}

void ListBox::showEvent(QShowEvent* event)
{
    raise(); // a pick-list drops down over the controls below its field
    QListView::showEvent(event);
}
