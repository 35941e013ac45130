#pragma once

#include "document/CCorvanaDoc.h"
#include "document/FolderModel.h"
#include "document/PaneWiring.h"
#include "document/RowSelectionModel.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <numeric>
#include <set>

// Stand-ins for the panes: they record what the document asks of them.

// Sorts the document's model, in name order unless told otherwise; the selection is the
// document's own.
struct FakeList : IListPane {
    CCorvanaDoc* doc = nullptr;
    int shownListings = 0;
    std::vector<FileRecord*> items; // the rows of the last fill
    int focusCalls = 0;

    void ArrangeRecords() override {
        Sort([](FileRecord* a, FileRecord* b) { return a->name < b->name; });
    }
    void RecordsShown() override { ++shownListings; }
    CellGeometry Geometry() const override { return {}; }
    std::vector<int> VisibleRows() const override { return {}; }
    // Puts the document's rows in another order, as a sort of the list would.
    void Sort(const std::function<bool(FileRecord*, FileRecord*)>& before) {
        FolderModel& model = doc->Model();
        std::vector<int> order(size_t(model.Count()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return before(model.RecordAt(a), model.RecordAt(b));
        });
        model.Reorder(order);
        items.clear();
        for (int row = 0; row < model.Count(); ++row)
            items.push_back(model.RecordAt(row));
    }
    void FocusList() override { ++focusCalls; }

    // The document's rows and selection, for the tests' convenience.
    int ItemCount() const { return doc->ItemCount(); }
    FileRecord* RecordAt(int row) const { return doc->RecordAt(row); }
    QString ItemText(int row) const { return doc->ItemText(row); }
    int CurrentItem() const { return doc->CurrentItem(); }
    void SetItemSelected(int row, bool on) { doc->SetItemSelected(row, on); }
    std::set<int> Selected() const {
        const std::vector<int> rows = doc->SelectedIndexes();
        return {rows.begin(), rows.end()};
    }
    void ClearSelection() { doc->Selection().clearSelection(); }
    void AddToSelection(int row) {
        doc->Selection().select(doc->Model().index(row, 0), QItemSelectionModel::Select);
    }
    void Select(const std::set<int>& rows) {
        ClearSelection();
        for (int row : rows)
            AddToSelection(row);
    }
    QStringList Names() const {
        QStringList names;
        for (auto* r : items)
            names << r->name;
        names.sort();
        return names;
    }
};

struct FakeTree : ITreePane {
    bool rootCurrent = false;
    QStringList treeMoves; // "up:NAME" or "down:NAME"
    bool IsRootCurrent() const override { return rootCurrent; }
    bool SelectChildOrParent(const QString& name, bool up) override {
        treeMoves << (up ? "up:" : "down:") + name;
        return false;
    }
};

struct FakeArea : IImageArea {
    int layouts = 0;
    void RequestLayout() override { ++layouts; }
};

struct FakeView : IImageView {
    int layouts = 0;
    int memoryClears = 0;
    void RequestLayout() override { ++layouts; }
    void ClearLayoutMemory() override { ++memoryClears; }
};

struct FakeFrame : IFramePane {
    int timerPeriod = 0; // 0: stopped
    int timerStops = 0;
    bool imageCommands = false;
    int statusUpdates = 0;
    const FileRecord* lastStatus = nullptr;
    void StartAnimationTimer(int ms) override { timerPeriod = ms; }
    void StopAnimationTimer() override {
        timerPeriod = 0;
        ++timerStops;
    }
    void SetImageCommandsEnabled(bool on) override { imageCommands = on; }
    void UpdateImageStatus(const FileRecord* r) override {
        ++statusUpdates;
        if (r)
            lastStatus = r;
    }
    bool pictureLoading = false;
    void SetPictureLoading(bool on) override { pictureLoading = on; }
};

// A document wired to a full set of fakes. The fakes come first: the document, going, still
// tells its panes (a pending picture load ends), so they must outlive it.
struct FakeWorld {
    FakeList list;
    FakeTree tree;
    FakeArea preview;
    FakeView view;
    FakeFrame frame;
    CCorvanaDoc doc;
    PaneWiring wiring;
    FakeWorld() {
        list.doc = &doc;
        wiring.Connect(doc, {&list, &frame, &preview, &view});
    }
};
