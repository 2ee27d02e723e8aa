// SPDX-License-Identifier: MIT
// dml_test.cpp - tests of the doubly linked list: the core, insertion and
// removal, joining and merging, reversing and sorting, the array
// conversions, allocation failures, and a randomized run against a model.
#include "dml/dml.h"
#include "stuetze/speicher_fehler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Items = std::vector<void *>;

// Checks every structural invariant of list and that its items, first to
// last, are erwartet.
testing::AssertionResult stimmt(dml_list *list, const Items &erwartet) {
    // The null test comes first, so a failed dml_create_list is reported as a test failure and the
    // later lines may dereference list.
    if (list == nullptr) return testing::AssertionFailure() << "no list";
    if (list->length != static_cast<int>(erwartet.size()))
        return testing::AssertionFailure()
               << "length " << list->length << ", expected " << erwartet.size();
    // Each end pointer must be null exactly when length is 0. An empty list with a stale last, or
    // a filled one without first, fails here before the chain is walked.
    if ((list->first == nullptr) != (list->length == 0) ||
        (list->last == nullptr) != (list->length == 0))
        return testing::AssertionFailure() << "first/last disagree with length";
    if (list->first != nullptr && list->first->prev != nullptr)
        return testing::AssertionFailure() << "first node has a prev";
    if (list->last != nullptr && list->last->next != nullptr)
        return testing::AssertionFailure() << "last node has a next";
    dml_node *vorher = nullptr;
    dml_node *node = list->first;
    // The walk is bounded by the expected size, not by the next pointers, so a chain that loops
    // back on itself ends in a failure and does not hang. vorher trails one node behind, which
    // lets each prev be compared with the node just left.
    for (std::size_t k = 0; k < erwartet.size(); ++k) {
        if (node == nullptr) return testing::AssertionFailure() << "chain ends at " << k;
        if (node->prev != vorher) return testing::AssertionFailure() << "bad prev at " << k;
        if (node->data != erwartet[k]) return testing::AssertionFailure() << "item " << k;
        vorher = node;
        node = node->next;
    }
    // After exactly length steps the chain must be used up, and the last node visited must be the
    // one list->last names. For an empty list both are null.
    if (node != nullptr) return testing::AssertionFailure() << "chain longer than length";
    if (vorher != list->last) return testing::AssertionFailure() << "walk does not end at last";
    return testing::AssertionSuccess();
}

// The nodes of list, first to last.
std::vector<dml_node *> knoten(dml_list *list) {
    // Needs a list that is not null and whose next chain ends; unlike in stimmt, nothing bounds
    // the walk. The vector holds borrowed pointers, which the list still owns.
    std::vector<dml_node *> v;
    for (dml_node *n = list->first; n != nullptr; n = n->next)
        v.push_back(n);
    return v;
}

// The items of list, first to last.
Items inhalt(dml_list *list) {
    Items v;
    for (dml_node *n = list->first; n != nullptr; n = n->next)
        v.push_back(n->data);
    return v;
}

// A list holding the given items.
dml_list *liste_aus(const Items &items) {
    // Append results are not looked at here. A node that could not be made shows up later as a
    // wrong length in stimmt.
    dml_list *list = dml_create_list();
    for (void *p : items)
        dml_append_data(list, p);
    return list;
}

// Items are pointers into this pool; comparators order by value.
int pool[64];
// Half-open range of valid item addresses, read by ist_item. It is global because a comparator
// receives two items and no context argument.
int *werte_beginn = nullptr;
int *werte_ende = nullptr;
bool fremder_zeiger = false; // a comparator saw something that is not an item
// Calls made to the comparators since the last reset. Each comparator in this test program
// increments it itself.
long vergleiche = 0;

// Marks where comparators may find items; resets the counters.
void bereich_setzen(int *beginn, std::size_t anzahl) {
    werte_beginn = beginn;
    werte_ende = beginn + anzahl;
    fremder_zeiger = false;
    vergleiche = 0;
}

// Judges the address only and reads nothing through it, so it can be asked about a stray pointer.
// NULL lies outside the range as well.
bool ist_item(void *p) {
    auto *q = static_cast<int *>(p);
    return q >= werte_beginn && q < werte_ende;
}

// a's value < b's value; notes any argument that is not an item.
bool kleiner(void *a, void *b) {
    ++vergleiche;
    // Both arguments are checked before either is read. A sort that steps outside its range then
    // sets the flag and gets a plain false, and the test can report it afterwards.
    if (!ist_item(a) || !ist_item(b)) {
        fremder_zeiger = true;
        return false;
    }
    return *static_cast<int *>(a) < *static_cast<int *>(b);
}

// Not a strict ordering: a's value <= b's value.
bool kleiner_gleich(void *a, void *b) {
    // Two equal values answer true in both directions: with 3 and 3, a before b and b before a
    // both hold, which a strict ordering forbids.
    ++vergleiche;
    return *static_cast<int *>(a) <= *static_cast<int *>(b);
}

// Not an ordering at all: a coin toss.
std::mt19937 zufall_vergleich(7);
// Ignores its arguments and returns the low bit of the next draw. The generator has a fixed seed
// but is not reseeded between tests, so the answers depend on how many draws came before.
bool muenze(void *, void *) {
    ++vergleiche;
    return (zufall_vergleich() & 1) != 0;
}

// Fixture that puts the shared globals into a known state before each test. The pool has to be
// refilled every time, since some tests overwrite its values, and the comparator range is set back
// to the pool because the large sorts point it at their own vectors.
class Dml : public testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 64; ++i)
            pool[i] = i;
        bereich_setzen(pool, 64);
    }
    // Disarms the injected allocation failure even when an ASSERT left the test early; otherwise
    // it could strike in the next test.
    void TearDown() override { speicher_fehler_setzen(0, false); }
    // Pointer to pool[i] as an item.
    static void *p(int i) { return &pool[i]; }
};

// --- core -------------------------------------------------------------

TEST_F(Dml, AccessorsWorkOnNullAndEmptyLists) {
    dml_list *leer = dml_create_list();
    ASSERT_NE(leer, nullptr);
    EXPECT_TRUE(stimmt(leer, {}));
    // The cast gives both elements of the braced list the same type, without which the loop range
    // could not be deduced.
    for (dml_list *l : {static_cast<dml_list *>(nullptr), leer}) {
        EXPECT_EQ(dml_first(l), nullptr);
        EXPECT_EQ(dml_last(l), nullptr);
        EXPECT_EQ(dml_length(l), 0);
    }
    EXPECT_EQ(dml_next(nullptr), nullptr);
    EXPECT_EQ(dml_prev(nullptr), nullptr);
    EXPECT_EQ(dml_record(nullptr), nullptr);
    dml_free_list(leer);
}

TEST_F(Dml, AppendsAndWalksBothWays) {
    dml_list *list = dml_create_list();
    dml_node *eins = dml_append_data(list, p(1));
    // ASSERT and not EXPECT, because the following lines dereference the node.
    ASSERT_NE(eins, nullptr);
    EXPECT_EQ(list->first, eins);
    EXPECT_EQ(list->last, eins);
    EXPECT_EQ(eins->prev, nullptr);
    EXPECT_EQ(eins->next, nullptr);
    EXPECT_EQ(dml_length(list), 1);

    // The same pointer twice, and a NULL item.
    dml_node *zwei = dml_append_data(list, p(1));
    dml_node *drei = dml_append_data(list, nullptr);
    // A node holding a NULL item is still a real node. dml_record gives null both for that node
    // and for a null node, so only this check tells a stored NULL from a failed append.
    ASSERT_NE(drei, nullptr);
    EXPECT_TRUE(stimmt(list, {p(1), p(1), nullptr}));
    EXPECT_NE(eins, zwei);
    EXPECT_EQ(dml_record(drei), nullptr);

    EXPECT_EQ(dml_first(list), eins);
    EXPECT_EQ(dml_last(list), drei);
    EXPECT_EQ(dml_next(eins), zwei);
    EXPECT_EQ(dml_next(drei), nullptr);
    EXPECT_EQ(dml_prev(drei), zwei);
    EXPECT_EQ(dml_prev(eins), nullptr);
    EXPECT_EQ(dml_record(zwei), p(1));
    dml_free_list(list);
}

TEST_F(Dml, ClearKeepsTheItemsAndLeavesAUsableList) {
    dml_list *list = liste_aus({p(1), p(2), p(3)});
    dml_clear_list(list);
    EXPECT_TRUE(stimmt(list, {}));
    EXPECT_EQ(pool[1] + pool[2] + pool[3], 6); // items untouched
    // Appending after the clear shows that both end pointers were reset: with a stale last, the
    // new node would be linked behind a freed one and would not become first.
    dml_node *n = dml_append_data(list, p(4));
    EXPECT_EQ(list->first, n);
    EXPECT_EQ(n->prev, nullptr);
    EXPECT_TRUE(stimmt(list, {p(4)}));
    dml_free_list(list);
}

// Log of the items merken was called with, in call order. SetUp does not empty it, so a test has
// to clear it before use.
std::vector<void *> gesehen;
void merken(void *item) {
    gesehen.push_back(item);
}

TEST_F(Dml, DestroyHandsEveryItemInOrder) {
    gesehen.clear();
    dml_list *list = liste_aus({p(1), nullptr, p(1), p(3)});
    dml_destroy_list(list, merken);
    EXPECT_EQ(gesehen, (Items{p(1), nullptr, p(1), p(3)}));

    gesehen.clear();
    // Neither an empty nor a null list may lead to a call of the callback, so the log stays empty.
    dml_destroy_list(dml_create_list(), merken);
    dml_destroy_list(nullptr, merken);
    EXPECT_TRUE(gesehen.empty());
}

// The usual release callback: frees heap items (ASan reports any leak).
void freigeben(void *item) {
    std::free(item);
}

TEST_F(Dml, DestroyWithAReleasingFunctionFreesTheItems) {
    dml_list *list = dml_create_list();
    for (int i = 0; i < 5; ++i)
        dml_append_data(list, std::malloc(16));
    // The NULL item is handed to the callback like the others; std::free accepts a null pointer
    // and does nothing.
    dml_append_data(list, nullptr);
    dml_destroy_list(list, freigeben);
}

TEST_F(Dml, ANullListIsHarmless) {
    // A valid list passed beside the null one. The check at the end shows that the calls neither
    // took its nodes nor changed its order.
    dml_list *andere = liste_aus({p(1), p(2)});
    int feld[4] = {};
    dml_free_list(nullptr);
    dml_clear_list(nullptr);
    EXPECT_EQ(dml_append_data(nullptr, p(1)), nullptr);
    EXPECT_EQ(dml_insert_after(nullptr, nullptr, p(1)), nullptr);
    EXPECT_EQ(dml_insert_prior(nullptr, nullptr, p(1)), nullptr);
    EXPECT_FALSE(dml_remove_data(nullptr, p(1)));
    EXPECT_EQ(dml_find_data(nullptr, p(1)), nullptr);
    dml_remove_item(nullptr, andere->first);
    dml_remove_first(nullptr);
    dml_remove_last(nullptr);
    dml_reverse_list(nullptr);
    dml_sort_list(nullptr, kleiner);
    dml_apply(nullptr, merken);
    dml_apply_data(nullptr, nullptr, nullptr);
    dml_append_list(nullptr, andere);
    dml_merge_lists(nullptr, andere, kleiner);
    dml_copy_array_to_list(feld, 4, sizeof(int), nullptr);
    dml_copy_list_to_array(nullptr, feld, sizeof(int));
    EXPECT_EQ(dml_create_list_to_array(nullptr, 4), nullptr);
    EXPECT_TRUE(stimmt(andere, {p(1), p(2)}));
    dml_free_list(andere);
}

// --- insertion ----------------------------------------------------------

// Where an insertion goes: the function, the index of the reference node
// in the list 0, 1, 2 (-1: NULL), and the expected result.
struct EinfuegeFall {
    const char *name;
    bool danach; // dml_insert_after, else dml_insert_prior
    int bezug;
    // Both vectors hold indices into pool, which equal the item values here because SetUp stores i
    // at pool[i].
    std::vector<int> start;
    std::vector<int> ergebnis; // 9 is the new item
};

TEST_F(Dml, InsertsBeforeAndAfterEveryKindOfNode) {
    // The two functions treat a NULL reference in opposite ways: inserting after NULL means the
    // head, inserting prior to NULL means the tail. With a real reference, "prior middle" has
    // bezug 1, the node of item 1, so 9 lands between 0 and 1.
    const EinfuegeFall faelle[] = {
        {"after NULL into empty", true, -1, {}, {9}},
        {"after NULL goes to head", true, -1, {0, 1, 2}, {9, 0, 1, 2}},
        {"after first", true, 0, {0, 1, 2}, {0, 9, 1, 2}},
        {"after last", true, 2, {0, 1, 2}, {0, 1, 2, 9}},
        {"after only node", true, 0, {0}, {0, 9}},
        {"prior NULL into empty", false, -1, {}, {9}},
        {"prior NULL goes to tail", false, -1, {0, 1, 2}, {0, 1, 2, 9}},
        {"prior first", false, 0, {0, 1, 2}, {9, 0, 1, 2}},
        {"prior middle", false, 1, {0, 1, 2}, {0, 9, 1, 2}},
        {"prior last", false, 2, {0, 1, 2}, {0, 1, 9, 2}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        Items start, ergebnis;
        for (int i : f.start)
            start.push_back(p(i));
        for (int i : f.ergebnis)
            ergebnis.push_back(p(i));
        dml_list *list = liste_aus(start);
        // knoten returns a temporary vector, but the node pointer copied out of it stays valid
        // because the node belongs to the list.
        dml_node *bezug = f.bezug < 0 ? nullptr : knoten(list)[static_cast<std::size_t>(f.bezug)];
        dml_node *neu =
            f.danach ? dml_insert_after(list, bezug, p(9)) : dml_insert_prior(list, bezug, p(9));
        ASSERT_NE(neu, nullptr);
        EXPECT_EQ(neu->data, p(9));
        EXPECT_TRUE(stimmt(list, ergebnis));
        dml_free_list(list);
    }
}

// --- removal ------------------------------------------------------------

TEST_F(Dml, RemovesNodes) {
    dml_list *list = liste_aus({p(1)});
    // Removing the only node has to reset first and last together. The calls after it show that an
    // empty list accepts further removals without any effect.
    dml_remove_item(list, list->first);
    EXPECT_TRUE(stimmt(list, {}));
    dml_remove_first(list);
    dml_remove_last(list);
    dml_remove_item(list, nullptr);
    EXPECT_TRUE(stimmt(list, {}));
    dml_free_list(list);

    list = liste_aus({p(1), p(2), p(3), p(4), p(5)});
    // The third of five nodes, so both neighbours have to be linked to each other; the next two
    // removals take the head and the tail, where an end pointer moves instead.
    dml_remove_item(list, list->first->next->next);
    EXPECT_TRUE(stimmt(list, {p(1), p(2), p(4), p(5)}));
    dml_remove_item(list, list->first);
    EXPECT_TRUE(stimmt(list, {p(2), p(4), p(5)}));
    dml_remove_item(list, list->last);
    EXPECT_TRUE(stimmt(list, {p(2), p(4)}));
    // A null node on a filled list must change nothing. The following check would show it: from 2,
    // 4 only the 2 may be gone after dml_remove_first.
    dml_remove_item(list, nullptr);
    dml_remove_first(list);
    EXPECT_TRUE(stimmt(list, {p(4)}));
    dml_remove_last(list);
    EXPECT_TRUE(stimmt(list, {}));
    dml_free_list(list);
}

TEST_F(Dml, FindsAndRemovesDataByIdentity) {
    int gleich = pool[2]; // same contents as pool[2], other address
    dml_list *list = liste_aus({p(1), p(2), p(3), p(2)});
    dml_node *zweiter = list->first->next;
    EXPECT_EQ(dml_find_data(list, p(2)), zweiter);
    EXPECT_EQ(dml_find_data(list, &gleich), nullptr);
    // No node holds NULL in this list, so looking for NULL finds nothing; it is compared like any
    // other pointer.
    EXPECT_EQ(dml_find_data(list, nullptr), nullptr);
    EXPECT_FALSE(dml_remove_data(list, &gleich));
    EXPECT_TRUE(stimmt(list, {p(1), p(2), p(3), p(2)}));
    EXPECT_TRUE(dml_remove_data(list, p(2))); // only the one nearer to first
    EXPECT_TRUE(stimmt(list, {p(1), p(3), p(2)}));
    // From 1, 3, 2 the removals take the tail, then the head, then the only node left: 1, 3, then
    // 3, then empty.
    EXPECT_TRUE(dml_remove_data(list, p(2)));
    EXPECT_TRUE(dml_remove_data(list, p(1)));
    EXPECT_TRUE(dml_remove_data(list, p(3)));
    EXPECT_TRUE(stimmt(list, {}));
    EXPECT_FALSE(dml_remove_data(list, p(3)));
    dml_free_list(list);
}

// --- join, merge, reverse ----------------------------------------------

TEST_F(Dml, AppendsAListToAnother) {
    dml_list *ziel = liste_aus({p(1), p(2)});
    dml_list *leer = dml_create_list();
    dml_append_list(ziel, leer);
    dml_append_list(ziel, nullptr);
    dml_append_list(ziel, ziel); // same list: refused, no cycle
    EXPECT_TRUE(stimmt(ziel, {p(1), p(2)}));

    dml_list *quelle = liste_aus({p(3), p(4)});
    // Noted before the append, because quelle gives its nodes away and is empty afterwards.
    // Finding the same two nodes at the ends of leer shows that they were moved, not copied.
    dml_node *q_first = quelle->first, *q_last = quelle->last;
    dml_append_list(leer, quelle);
    EXPECT_EQ(leer->first, q_first);
    EXPECT_EQ(leer->last, q_last);
    EXPECT_TRUE(stimmt(leer, {p(3), p(4)}));
    EXPECT_TRUE(stimmt(quelle, {}));

    // leer was the target a moment ago and is now the source. An emptied source remains a usable
    // list whose header the caller still owns, which is why all three lists are freed below.
    dml_append_list(ziel, leer);
    EXPECT_TRUE(stimmt(ziel, {p(1), p(2), p(3), p(4)}));
    EXPECT_TRUE(stimmt(leer, {}));
    dml_free_list(ziel);
    dml_free_list(leer);
    dml_free_list(quelle);
}

// Merge cases by value; an item of the second list is 32 + its value, so
// that equal values from the two lists can be told apart.
struct MischFall {
    const char *name;
    // erste and zweite hold values, ergebnis holds pool indices: 34 stands for value 2 from the
    // second list, while 3 is value 3 from the first.
    std::vector<int> erste, zweite, ergebnis;
};

TEST_F(Dml, MergesSortedLists) {
    // In the first case 1 comes out, then 34 (value 2), then both threes with the first list's 3
    // ahead of 35, then 36 (value 4) and at last 5. Equal values thus keep the first list in
    // front.
    const MischFall faelle[] = {
        {"interleaved, first list's 3 first", {1, 3, 5}, {2, 3, 4}, {1, 34, 3, 35, 36, 5}},
        {"second all before", {5, 6}, {1, 2, 3}, {33, 34, 35, 5, 6}},
        {"second all after", {1, 2}, {3, 4}, {1, 2, 35, 36}},
        {"runs before several nodes",
         {2, 4, 6},
         {1, 1, 3, 5, 7, 8},
         {33, 33, 2, 35, 4, 37, 6, 39, 40}},
        {"all equal keeps first list ahead", {3, 3}, {3, 3}, {3, 3, 35, 35}},
        {"empty first takes second", {}, {1, 2}, {33, 34}},
        {"empty second changes nothing", {1, 2}, {}, {1, 2}},
        {"both empty", {}, {}, {}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // Values of the second list live at pool[32 + v] = v.
        for (int i = 32; i < 64; ++i)
            pool[i] = i - 32;
        Items a, b, ergebnis;
        for (int v : f.erste)
            a.push_back(p(v));
        for (int v : f.zweite)
            b.push_back(p(32 + v));
        for (int v : f.ergebnis)
            ergebnis.push_back(p(v));
        dml_list *erste = liste_aus(a);
        dml_list *zweite = liste_aus(b);
        // The nodes of both lists are collected before the merge, since afterwards zweite has
        // none.
        std::vector<dml_node *> alle = knoten(erste), zk = knoten(zweite);
        alle.insert(alle.end(), zk.begin(), zk.end());
        dml_merge_lists(erste, zweite, kleiner);
        EXPECT_TRUE(stimmt(erste, ergebnis));
        EXPECT_TRUE(stimmt(zweite, {}));
        EXPECT_FALSE(fremder_zeiger);
        // Nodes are relinked, not replaced.
        std::vector<dml_node *> danach = knoten(erste);
        // Sorting by address removes the order from the comparison. What is left to compare is
        // whether erste now holds exactly the nodes the two lists had before.
        std::sort(alle.begin(), alle.end());
        std::sort(danach.begin(), danach.end());
        EXPECT_EQ(alle, danach);
        dml_free_list(erste);
        dml_free_list(zweite);
    }
}

TEST_F(Dml, MergeRefusesTheSameListAndANullSecond) {
    dml_list *list = liste_aus({p(1), p(2)});
    // Both arguments name one chain here, so there is no second set of nodes to take over; the
    // list must come back as it was.
    dml_merge_lists(list, list, kleiner);
    dml_merge_lists(list, nullptr, kleiner);
    EXPECT_TRUE(stimmt(list, {p(1), p(2)}));
    dml_free_list(list);
}

TEST_F(Dml, ReversesLists) {
    // Lengths 0 to 4 cover the empty list, a single node that is both first and last, and chains
    // with and without a middle node.
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        Items items;
        for (int i = 0; i < n; ++i)
            items.push_back(p(i));
        dml_list *list = liste_aus(items);
        std::vector<dml_node *> vorher = knoten(list);
        dml_reverse_list(list);
        std::reverse(items.begin(), items.end());
        // The node sequence is reversed along with the items, so the nodes themselves must have
        // changed places. Sorting works the other way: there the nodes stay and the items move
        // between them.
        std::reverse(vorher.begin(), vorher.end());
        EXPECT_TRUE(stimmt(list, items));
        EXPECT_EQ(knoten(list), vorher); // each node keeps its item
        dml_free_list(list);
    }
}

// --- sorting --------------------------------------------------------------

TEST_F(Dml, SortsTinyLists) {
    dml_list *list = liste_aus({p(3)});
    dml_sort_list(list, kleiner);
    // SetUp put the counter at 0, so this shows that a single item is never handed to the
    // comparator.
    EXPECT_EQ(vergleiche, 0);
    EXPECT_TRUE(stimmt(list, {p(3)}));
    dml_free_list(list);

    list = liste_aus({p(3), p(1), p(2)});
    std::vector<dml_node *> vorher = knoten(list);
    dml_sort_list(list, kleiner);
    EXPECT_TRUE(stimmt(list, {p(1), p(2), p(3)}));
    // The nodes keep their places and only their data pointers are exchanged. A node pointer held
    // across a sort therefore still names the same position, but maybe another item.
    EXPECT_EQ(knoten(list), vorher);
    dml_sort_list(list, nullptr); // no comparator: nothing happens
    EXPECT_TRUE(stimmt(list, {p(1), p(2), p(3)}));
    dml_free_list(list);
}

// Value patterns for the large sorts.
struct Muster {
    const char *name;
    // A plain function pointer, so the lambdas in the table must not capture anything. i is the
    // position, n the list length, and z the generator that only the random patterns draw from.
    int (*wert)(int i, int n, std::mt19937 &z);
};

// With n = 6, "organ pipe" gives 0 1 2 3 2 1, "reversed" gives 6 5 4 3 2 1, and "sorted, one out
// of place" puts -1 at index 2: 0 1 -1 3 4 5.
const Muster muster[] = {
    {"random", [](int, int, std::mt19937 &z) { return static_cast<int>(z() % 1000000); }},
    {"sorted", [](int i, int, std::mt19937 &) { return i; }},
    {"reversed", [](int i, int n, std::mt19937 &) { return n - i; }},
    {"all equal", [](int, int, std::mt19937 &) { return 7; }},
    {"three values", [](int, int, std::mt19937 &z) { return static_cast<int>(z() % 3); }},
    {"organ pipe", [](int i, int n, std::mt19937 &) { return i < n / 2 ? i : n - i; }},
    {"sorted, one out of place", [](int i, int n, std::mt19937 &) { return i == n / 3 ? -1 : i; }},
};

// Sorts n items of every pattern with cmp; checks that the chain of nodes
// is unchanged, the multiset of item pointers is kept, and, when geordnet,
// that the result is in order.
void grosse_sortierung(int n, dml_less_fn cmp, bool geordnet) {
    // The list items are addresses of these elements, so the vector gets its full size once and
    // must not grow while a list refers to it. The patterns reuse it one after the other, each
    // after the previous list was freed.
    std::vector<int> werte(static_cast<std::size_t>(n));
    for (const Muster &m : muster) {
        SCOPED_TRACE(m.name);
        // Seeded anew for each pattern, so its values do not depend on the patterns before it.
        std::mt19937 z(42);
        for (int i = 0; i < n; ++i)
            werte[static_cast<std::size_t>(i)] = m.wert(i, n, z);
        // Must follow the filling and precede the sort: kleiner accepts only addresses inside this
        // vector and would flag every item if the range still named the pool.
        bereich_setzen(werte.data(), werte.size());
        dml_list *list = dml_create_list();
        for (int &w : werte)
            dml_append_data(list, &w);
        std::vector<dml_node *> vorher = knoten(list);
        Items items_vorher = inhalt(list);

        dml_sort_list(list, cmp);

        EXPECT_FALSE(fremder_zeiger);
        EXPECT_EQ(knoten(list), vorher);
        Items items = inhalt(list);
        // The expected items were read from the list itself, so this checks the links and the
        // length, not the order. Order and completeness are tested separately below.
        ASSERT_TRUE(stimmt(list, items));
        if (geordnet) {
            // Uses its own strict comparison and not cmp. With a less-or-equal comparator,
            // std::is_sorted would take two equal neighbours such as 7, 7 for a violation.
            bool in_ordnung = std::is_sorted(items.begin(), items.end(), [](void *a, void *b) {
                return *static_cast<int *>(a) < *static_cast<int *>(b);
            });
            EXPECT_TRUE(in_ordnung);
        }
        // Ordered by address on both sides, the two vectors are equal only if each pointer occurs
        // as often as before. This holds for a senseless comparator too.
        std::sort(items.begin(), items.end());
        std::sort(items_vorher.begin(), items_vorher.end());
        EXPECT_TRUE(items == items_vorher) << "items lost or duplicated";
        dml_free_list(list);
    }
}

TEST_F(Dml, SortsLargeListsOfEveryPattern) {
    grosse_sortierung(100000, kleiner, true);
}

TEST_F(Dml, SortsSmallListsOfEveryPattern) {
    // Each length from 2 to 40 is tried, so a range bound that is off by one at some particular
    // small size has a chance to show.
    for (int n = 2; n <= 40; ++n) {
        SCOPED_TRACE(n);
        grosse_sortierung(n, kleiner, true);
    }
}

// A comparator that is not a strict ordering must not make the sort run
// off its range, lose items or hang.
TEST_F(Dml, SortSurvivesBadComparators) {
    // Less-or-equal still implies an order by value, so the result is checked for it. With the
    // coin toss there is no order to expect, and only the node chain and the set of items are
    // verified.
    grosse_sortierung(5000, kleiner_gleich, true);
    grosse_sortierung(5000, muenze, false);
}

// McIlroy's adversary for quicksort: items are the numbers 0..n-1, all of
// them "gas" (not yet given a value) at first. Comparing two gas items
// freezes one of them, the next lowest value, so that the one the sort
// last compared against ("the candidate", likely its pivot) stays gas and
// ends up sorting after nearly everything. It answers consistently, so the
// result must be in order of the values it gave.
struct Gegner {
    // wert[x] is the value given to item number x, or gas while it has none. gas must exceed every
    // value handed out, and fest is both the next value to give and the count of items frozen so
    // far.
    std::vector<int> wert;
    int gas = 0;
    int fest = 0;
    int kandidat = 0;
};
// The adversary a running sort talks to. It must be set before dml_sort_list is called with
// gegner_kleiner, which dereferences it without a check.
Gegner *gegner = nullptr;

bool gegner_kleiner(void *a, void *b) {
    ++vergleiche;
    Gegner &g = *gegner;
    int x = *static_cast<int *>(a);
    int y = *static_cast<int *>(b);
    auto ux = static_cast<std::size_t>(x), uy = static_cast<std::size_t>(y);
    // Example with gas 4 and kandidat 0: comparing items 0 and 1 freezes item 0 at value 0 and
    // makes 1 the candidate. Comparing 2 and 1 then freezes 2 at value 1, and 1 stays gas. Both
    // calls answer true.
    if (g.wert[ux] == g.gas && g.wert[uy] == g.gas) {
        if (x == g.kandidat)
            g.wert[ux] = g.fest++;
        else
            g.wert[uy] = g.fest++;
    }
    // At most one of the two is still gas at this point, because the block above froze one if both
    // were. That one becomes the candidate; if neither is gas, the old candidate stays.
    if (g.wert[ux] == g.gas)
        g.kandidat = x;
    else if (g.wert[uy] == g.gas)
        g.kandidat = y;
    // Earlier answers remain true: a frozen value is below gas, and an item frozen later receives
    // a higher value than all those frozen before it.
    return g.wert[ux] < g.wert[uy];
}

TEST_F(Dml, SortStaysNLogNAgainstTheKillerAdversary) {
    // Without a bound on the partitions this takes about n^2 / 4
    // comparisons (2.5 * 10^9); the merge sort that takes over keeps it
    // within a small multiple of n log2 n.
    constexpr int n = 100000;
    std::vector<int> nummern(n);
    for (int i = 0; i < n; ++i)
        nummern[static_cast<std::size_t>(i)] = i;
    Gegner g;
    // n entries of value n, so every item starts as gas. The values handed out run up to n - 1 at
    // most and stay below it.
    g.wert.assign(n, n);
    g.gas = n;
    gegner = &g;
    dml_list *list = dml_create_list();
    for (int &i : nummern)
        dml_append_data(list, &i);
    std::vector<dml_node *> vorher = knoten(list);
    // Reset by hand, since this test does not call bereich_setzen; gegner_kleiner does not consult
    // the item range.
    vergleiche = 0;

    dml_sort_list(list, gegner_kleiner);

    // For 100000 items log2 n is about 16.6, so n log2 n is about 1.66 million and the limit of
    // four times that about 6.6 million comparisons.
    const double n_log_n = n * std::log2(static_cast<double>(n));
    std::printf("killer adversary, %d items: %ld comparisons, %.2f n log2 n\n", n, vergleiche,
                static_cast<double>(vergleiche) / n_log_n);
    EXPECT_LE(static_cast<double>(vergleiche), 4 * n_log_n);
    EXPECT_EQ(knoten(list), vorher);
    EXPECT_TRUE(stimmt(list, inhalt(list)));
    Items items = inhalt(list);
    // Judged by the values the adversary ended up with, which exist only after the sort. Items
    // that are still gas share the value n and count as equal.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [&g](void *a, void *b) {
        return g.wert[static_cast<std::size_t>(*static_cast<int *>(a))] <
               g.wert[static_cast<std::size_t>(*static_cast<int *>(b))];
    }));
    // Sorted by address, a duplicate would stand next to its twin. No duplicates, n entries, and
    // the first and last element of nummern at the ends together mean that each item is there
    // exactly once.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(std::adjacent_find(items.begin(), items.end()), items.end()) << "an item twice";
    EXPECT_EQ(items.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(items.front() == &nummern.front() && items.back() == &nummern.back());
    // g is local to this test, so the global pointer must not outlive it.
    gegner = nullptr;
    dml_free_list(list);
}

// --- apply, arrays ---------------------------------------------------------

struct Sammler {
    Items items;
    int aufrufe = 0;
};
void sammeln(void *item, void *arg) {
    // arg is the pointer given to dml_apply_data, which lets the callback collect into a local
    // object where merken needs a global.
    auto *s = static_cast<Sammler *>(arg);
    s->items.push_back(item);
    ++s->aufrufe;
}

TEST_F(Dml, ApplyWalksFirstToLast) {
    dml_list *list = liste_aus({p(1), nullptr, p(2)});
    gesehen.clear();
    dml_apply(list, merken);
    EXPECT_EQ(gesehen, (Items{p(1), nullptr, p(2)}));
    Sammler s;
    dml_apply_data(list, sammeln, &s);
    EXPECT_EQ(s.items, (Items{p(1), nullptr, p(2)}));
    // Without a function to call, both variants must do nothing; the count therefore stays at 3
    // from the walk before.
    dml_apply(list, nullptr);
    dml_apply_data(list, nullptr, &s);
    EXPECT_EQ(s.aufrufe, 3);
    dml_free_list(list);

    s = Sammler{};
    list = dml_create_list();
    dml_apply_data(list, sammeln, &s);
    EXPECT_EQ(s.aufrufe, 0);
    dml_free_list(list);
}

TEST_F(Dml, CopiesAnArrayToAList) {
    alignas(8) char feld[24];
    dml_list *list = dml_create_list();
    dml_copy_array_to_list(feld, 3, 8, list);
    // The list stores the addresses of the elements, 8 bytes apart, and no copies of them. The
    // array therefore has to live as long as the items are used.
    EXPECT_TRUE(stimmt(list, {feld, feld + 8, feld + 16}));
    // A count of zero, a negative count and a null array each add nothing, so the length remains
    // 3.
    dml_copy_array_to_list(feld, 0, 8, list);
    dml_copy_array_to_list(feld, -2, 8, list);
    dml_copy_array_to_list(nullptr, 3, 8, list);
    EXPECT_EQ(dml_length(list), 3);
    dml_free_list(list);

    int zahlen[] = {5, 6};
    list = dml_create_array_to_list(zahlen, 2, sizeof(int));
    EXPECT_TRUE(stimmt(list, {&zahlen[0], &zahlen[1]}));
    dml_free_list(list);
    // Zero elements give a real, empty list and not null. The opposite direction differs:
    // dml_create_list_to_array returns null for an empty list.
    list = dml_create_array_to_list(zahlen, 0, sizeof(int));
    EXPECT_TRUE(stimmt(list, {}));
    dml_free_list(list);
}

TEST_F(Dml, CopiesAListToAnArray) {
    std::uint32_t a = 0x11223344, b = 0xaabbccdd;
    dml_list *list = liste_aus({&a, &b});
    // Unlike the list direction this copies the bytes the items point at, here 4 from each, into a
    // new block that the caller releases with std::free.
    void *feld = dml_create_list_to_array(list, 4);
    ASSERT_NE(feld, nullptr);
    std::uint32_t erwartet[2] = {a, b};
    EXPECT_EQ(std::memcmp(feld, erwartet, 8), 0);
    std::free(feld);

    // Only the first size bytes of each item, without gaps.
    char ziel[4] = {'x', 'x', 'x', 'x'};
    // With size 1 the targets are adjacent: ziel[0] comes from a, ziel[1] from b. The expected
    // 0x44 and 0xdd are the low bytes, which come first in memory on a little-endian machine.
    dml_copy_list_to_array(list, ziel, 1);
    EXPECT_EQ(ziel[0], static_cast<char>(0x44));
    // The cast matters where char is signed: 0xdd is then stored as a negative number and would
    // not equal the int 0xdd.
    EXPECT_EQ(ziel[1], static_cast<char>(0xdd));
    EXPECT_EQ(ziel[2], 'x');
    dml_copy_list_to_array(list, ziel, 0);
    dml_copy_list_to_array(list, nullptr, 4);
    EXPECT_EQ(ziel[2], 'x');

    // A NULL item gives zero bytes in its place.
    dml_append_data(list, nullptr);
    // Filled with ones, so that a zero in the third place proves it was written and not merely
    // skipped.
    std::uint32_t drei[3] = {1, 1, 1};
    dml_copy_list_to_array(list, drei, 4);
    EXPECT_EQ(drei[1], b);
    EXPECT_EQ(drei[2], 0u);
    dml_free_list(list);
}

TEST_F(Dml, ListToArrayRefusesEmptyListsAndBadSizes) {
    dml_list *list = dml_create_list();
    EXPECT_EQ(dml_create_list_to_array(list, 4), nullptr); // empty
    for (int i = 0; i < 3; ++i)
        dml_append_data(list, p(i));
    EXPECT_EQ(dml_create_list_to_array(list, 0), nullptr);
    EXPECT_EQ(dml_create_list_to_array(list, -4), nullptr);
    // 3 * 2^30 does not fit in 32 bits: refused before any allocation.
    speicher_fehler_setzen(1000, false);
    // Three items of 2^30 bytes make 3221225472, which is more than INT_MAX. The failure limit of
    // 1000 is far off, so the null result cannot come from an injected failure.
    EXPECT_EQ(dml_create_list_to_array(list, 1 << 30), nullptr);
    EXPECT_EQ(speicher_zaehler(), 0);
    speicher_fehler_setzen(0, false);
    dml_free_list(list);
}

// --- allocation failures ---------------------------------------------------

TEST_F(Dml, AllocationFailuresLeaveListsUnchanged) {
    speicher_fehler_setzen(1, false);
    EXPECT_EQ(dml_create_list(), nullptr);
    EXPECT_TRUE(speicher_fehler_ausgeloest());

    // The failure armed above was used up by dml_create_list, so building this list works without
    // disarming first.
    dml_list *list = liste_aus({p(1), p(2)});
    // The second of two nodes: inserting before it needs a link in the middle, inserting after it
    // extends the tail.
    dml_node *mitte = list->first->next;
    using Einfuegen = dml_node *(*)(dml_list *, dml_node *);
    // Lambdas without captures convert to one function pointer type, so a single loop can run
    // them. Together they cover append, both NULL references and both insertions at a real node.
    const Einfuegen versuche[] = {
        [](dml_list *l, dml_node *) { return dml_append_data(l, p(9)); },
        [](dml_list *l, dml_node *) { return dml_insert_after(l, nullptr, p(9)); },
        [](dml_list *l, dml_node *n) { return dml_insert_after(l, n, p(9)); },
        [](dml_list *l, dml_node *) { return dml_insert_prior(l, nullptr, p(9)); },
        [](dml_list *l, dml_node *n) { return dml_insert_prior(l, n, p(9)); },
    };
    for (Einfuegen f : versuche) {
        // Armed again in each round, because the injected failure strikes once.
        speicher_fehler_setzen(1, false);
        EXPECT_EQ(f(list, mitte), nullptr);
        EXPECT_TRUE(stimmt(list, {p(1), p(2)}));
    }

    speicher_fehler_setzen(1, false);
    EXPECT_EQ(dml_create_list_to_array(list, 4), nullptr);
    speicher_fehler_setzen(1, false);
    EXPECT_EQ(dml_create_array_to_list(pool, 3, sizeof(int)), nullptr);

    // The second element's node fails: it is left out, the rest goes on.
    speicher_fehler_setzen(3, false);
    // The first allocation is the list, the second the node for pool[0], the third the one for
    // pool[1]. The result is a list of 3 items and not null, so a caller notices the loss only by
    // comparing the length with the count.
    dml_list *teil = dml_create_array_to_list(pool, 4, sizeof(int));
    EXPECT_TRUE(stimmt(teil, {&pool[0], &pool[2], &pool[3]}));
    speicher_fehler_setzen(0, false);
    dml_free_list(teil);
    dml_free_list(list);
}

// --- randomized run against a model ------------------------------------------

// Runs thousands of random operations on a list and on a vector model,
// checking all invariants and the item sequence after each one.
TEST_F(Dml, RandomOperationsAgreeWithAModel) {
    // With only ten values on 64 addresses, a search that went by value and not by pointer would
    // soon pick a wrong node and disagree with the model.
    for (int i = 0; i < 64; ++i)
        pool[i] = i % 10; // equal values at different addresses
    auto wert = [](void *x) { return *static_cast<int *>(x); };
    // Reads through both pointers, so NULL items must be removed before it is used for sorting or
    // merging.
    auto ordnung = [&](void *a, void *b) { return wert(a) < wert(b); };
    // The fixed seed makes every run perform the same operations, so a step number from a failure
    // message leads to the same state again.
    std::mt19937 z(2026);
    // Gives 0 to n - 1 and needs n > 0, since the remainder by zero is undefined. That is why k
    // below is drawn only when the model is not empty.
    auto zufall = [&](int n) { return static_cast<int>(z() % static_cast<unsigned>(n)); };
    // About one draw in eight is NULL; the others may repeat a pointer that is already in the
    // list.
    auto item = [&]() { return zufall(8) == 0 ? nullptr : p(zufall(64)); };

    dml_list *list = dml_create_list();
    Items modell;
    for (int schritt = 0; schritt < 20000; ++schritt) {
        int op = zufall(14);
        int n = static_cast<int>(modell.size());
        int k = n > 0 ? zufall(n) : 0;
        // Position k is the same in list and model, so node is the counterpart of modell[k]. It is
        // null exactly when the list is empty.
        dml_node *node = n > 0 ? knoten(list)[static_cast<std::size_t>(k)] : nullptr;
        // Keep the list short so the per-step checks stay cheap.
        if (n > 60 && op < 4) op = 6;
        // The redirect above affects the operations 0 to 3 only. A merge in case 11 can still add
        // up to 11 items, so the length may pass 60 for a while.
        switch (op) {
            case 0: {
                void *x = item();
                ASSERT_NE(dml_append_data(list, x), nullptr);
                modell.push_back(x);
                break;
            }
            case 1: { // insert after a node, or at the head
                void *x = item();
                bool kopf = n == 0 || zufall(4) == 0;
                ASSERT_NE(dml_insert_after(list, kopf ? nullptr : node, x), nullptr);
                // Inserting after index k puts the new item at k + 1: with k = 2 it becomes the
                // fourth item. At the head the index is 0.
                modell.insert(modell.begin() + (kopf ? 0 : k + 1), x);
                break;
            }
            case 2: { // insert before a node, or at the tail
                void *x = item();
                bool ende = n == 0 || zufall(4) == 0;
                ASSERT_NE(dml_insert_prior(list, ende ? nullptr : node, x), nullptr);
                // Inserting before index k gives the new item that index and moves the old one to
                // k + 1.
                modell.insert(ende ? modell.end() : modell.begin() + k, x);
                break;
            }
            case 3: { // append another list
                Items zweite;
                for (int i = zufall(5); i > 0; --i)
                    zweite.push_back(item());
                dml_list *quelle = liste_aus(zweite);
                dml_append_list(list, quelle);
                // The nodes now belong to list, so the dml_free_list that follows must find quelle
                // empty; otherwise it would release nodes still in use.
                ASSERT_TRUE(stimmt(quelle, {}));
                dml_free_list(quelle);
                modell.insert(modell.end(), zweite.begin(), zweite.end());
                break;
            }
            case 4:
                // On an empty list node is null and the call must do nothing, matching the skipped
                // erase.
                dml_remove_item(list, node);
                if (n > 0) modell.erase(modell.begin() + k);
                break;
            case 5:
                dml_remove_first(list);
                if (n > 0) modell.erase(modell.begin());
                break;
            case 6:
                dml_remove_last(list);
                if (n > 0) modell.pop_back();
                break;
            case 7: {
                void *x = item();
                // std::find compares pointers from the front and so names the same occurrence
                // dml_remove_data should take, the one nearest to first. A NULL x matches the
                // first NULL item.
                auto pos = std::find(modell.begin(), modell.end(), x);
                EXPECT_EQ(dml_remove_data(list, x), pos != modell.end());
                if (pos != modell.end()) modell.erase(pos);
                break;
            }
            case 8: {
                void *x = item();
                auto pos = std::find(modell.begin(), modell.end(), x);
                dml_node *gefunden = dml_find_data(list, x);
                if (pos == modell.end())
                    EXPECT_EQ(gefunden, nullptr);
                else
                    EXPECT_EQ(gefunden,
                              knoten(list)[static_cast<std::size_t>(pos - modell.begin())]);
                break;
            }
            case 9:
                dml_reverse_list(list);
                std::reverse(modell.begin(), modell.end());
                break;
            case 10: { // sort: any ordered permutation of the model will do
                std::erase(modell, nullptr);
                // Each call removes one NULL item and the loop ends at the first false, so the
                // body is empty.
                while (dml_remove_data(list, nullptr)) {
                }
                dml_sort_list(list, kleiner);
                Items ist = inhalt(list);
                ASSERT_TRUE(std::is_sorted(ist.begin(), ist.end(), ordnung));
                Items a = ist, b = modell;
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                ASSERT_EQ(a, b);
                // Equal values may come out in any order, so the model takes over the list's
                // sequence once it is known to be ordered and to hold the same items.
                modell = ist;
                break;
            }
            case 11: { // merge a sorted list into the sorted list
                std::erase(modell, nullptr);
                while (dml_remove_data(list, nullptr)) {
                }
                // Merging requires both inputs in order, so the list is sorted here and zweite by
                // the same value order below.
                dml_sort_list(list, kleiner);
                modell = inhalt(list);
                Items zweite;
                for (int i = zufall(12); i > 0; --i)
                    zweite.push_back(p(zufall(64)));
                std::stable_sort(zweite.begin(), zweite.end(), ordnung);
                dml_list *quelle = liste_aus(zweite);
                dml_merge_lists(list, quelle, kleiner);
                ASSERT_TRUE(stimmt(quelle, {}));
                dml_free_list(quelle);
                Items gemischt;
                // std::merge takes from its first range on equal values, the same rule
                // dml_merge_lists has to follow, so the sequences can be compared pointer by
                // pointer.
                std::merge(modell.begin(), modell.end(), zweite.begin(), zweite.end(),
                           std::back_inserter(gemischt), ordnung);
                modell = gemischt;
                break;
            }
            case 12:
                // Clearing happens in about one of 20 draws of this operation, or one step in 280,
                // so that the list has time to grow in between.
                if (zufall(20) == 0) {
                    dml_clear_list(list);
                    modell.clear();
                }
                break;
            default:
                ASSERT_EQ(dml_length(list), n);
                break;
        }
        // ASSERT ends the run at the first disagreement, since all later steps would only repeat
        // it. op is the operation really carried out, after any redirect.
        ASSERT_TRUE(stimmt(list, modell)) << "after operation " << op << " in step " << schritt;
    }
    dml_free_list(list);
}

} // namespace
