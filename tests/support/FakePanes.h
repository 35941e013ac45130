#pragma once

#include "document/CCorvanaDoc.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <set>

// Stand-ins for the panes: they record what the document asks of them.
struct FakeList : IListPane {
    CCorvanaDoc* doc = nullptr;
    bool workerRunning = false;
    bool filling = false;
    bool cut = false;
    int showRecordsCalls = 0;
    int stopWorkerCalls = 0;
    std::vector<FileRecord*> items;
    std::set<int> selected;
    int focusCalls = 0;
    int mark = -1;
    // Runs inside StopWorker, as the events a real stop processes would.
    std::function<void()> duringStop;

    void ShowRecords() override {
        ++showRecordsCalls;
        items.clear();
        if (doc->fileList)
            for (auto& r : *doc->fileList)
                items.push_back(r.get());
        // A fixed order: by name.
        std::sort(items.begin(), items.end(),
                  [](FileRecord* a, FileRecord* b) { return a->name < b->name; });
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->listIndex = int(i);
        doc->listingInProgress = false;
    }
    void StopWorker() override {
        ++stopWorkerCalls;
        if (duringStop)
            duringStop();
        workerRunning = false;
    }
    bool IsWorkerRunning() const override { return workerRunning; }
    bool IsFilling() const override { return filling; }
    bool IsCutSelection() const override { return cut; }
    int ItemCount() const override { return int(items.size()); }
    int SelectedCount(int stopAt) const override { return std::min(int(selected.size()), stopAt); }
    FileRecord* RecordAt(int index) const override {
        return index >= 0 && index < int(items.size()) ? items[index] : nullptr;
    }
    std::vector<int> SelectedIndexes() const override { return {selected.begin(), selected.end()}; }
    int CurrentItem() const override { return mark; }
    QString ItemText(int index) const override {
        auto* r = RecordAt(index);
        return r ? r->name : QString();
    }
    void FocusList() override { ++focusCalls; }
    void SetItemSelected(int index, bool on) override {
        mark = index;
        if (on)
            selected.insert(index);
        else
            selected.erase(index);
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
    bool hideParent = false;
    bool startupBusy = false;
    bool cutPending = false;
    bool HidesParentEntry(const QString&) const override { return hideParent; }
    bool IsStartupBusy() const override { return startupBusy; }
    bool IsCutPending() const override { return cutPending; }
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
    bool fullView = false;
    void RequestLayout() override { ++layouts; }
    bool IsFullView() const override { return fullView; }
    void ClearLayoutMemory() override { ++memoryClears; }
    QSize decodeBox; // invalid: the whole picture
    QSize DecodeBox() const override { return decodeBox; }
};

struct FakeFrame : IFramePane {
    bool listMode = true;
    int timerPeriod = 0; // 0: stopped
    int timerStops = 0;
    bool imageCommands = false;
    int statusUpdates = 0;
    const FileRecord* lastStatus = nullptr;
    bool IsListMode() const override { return listMode; }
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

// A document wired to a full set of fakes.
struct FakeWorld {
    CCorvanaDoc doc;
    FakeList list;
    FakeTree tree;
    FakeArea preview;
    FakeView view;
    FakeFrame frame;
    FakeWorld() {
        list.doc = &doc;
        doc.SetPanes({&list, &tree, &frame, &preview, &view});
    }
};
