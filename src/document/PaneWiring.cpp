/*
 * Connects the document's events to the panes given, each signal calling the matching pane method,
 * and keeps the connections so Disconnect can undo them. Panes that are null get no connections.
 * While a list pane is wired, the thumbnail jobs are pointed at it, and Disconnect takes it from
 * them again.
 */
#include "document/PaneWiring.h"

#include "document/CCorvanaDoc.h"
#include "document/DocumentEvents.h"
#include "document/ThumbnailJobs.h"

void PaneWiring::Connect(CCorvanaDoc& document, const DocumentPanes& panes) {
    // Earlier wiring is undone first, so calling Connect again never doubles a signal's calls.
    Disconnect();
    doc = &document;
    DocumentEvents* events = &document.Events();
    // The events object is also the context, so each connection ends with it; every one is kept
    // for Disconnect.
    auto on = [this, events](auto signal, auto slot) {
        connections.push_back(QObject::connect(events, signal, events, slot));
    };
    if (IListPane* list = panes.list) {
        document.Thumbnails().SetList(list);
        on(&DocumentEvents::listingFilled, [list] { list->ArrangeRecords(); });
        on(&DocumentEvents::listingShown, [list] { list->RecordsShown(); });
        on(&DocumentEvents::listFocusRequested, [list] { list->FocusList(); });
    }
    if (IFramePane* frame = panes.frame) {
        on(&DocumentEvents::imageCommandsEnabled,
           [frame](bool enabled) { frame->SetImageCommandsEnabled(enabled); });
        on(&DocumentEvents::imageStatusChanged,
           [frame](const FileRecord* record) { frame->UpdateImageStatus(record); });
        on(&DocumentEvents::pictureLoadingChanged,
           [frame](bool loading) { frame->SetPictureLoading(loading); });
        on(&DocumentEvents::listingProgress,
           [frame](int examined, int total) { frame->SetListingProgress(examined, total); });
        on(&DocumentEvents::animationStarted,
           [frame](int period) { frame->StartAnimationTimer(period); });
        on(&DocumentEvents::animationStopped, [frame] { frame->StopAnimationTimer(); });
    }
    IImageArea* preview = panes.preview;
    IImageView* view = panes.view;
    if (preview || view) {
        // One connection serves both areas: the area named in the signal picks the preview or the
        // view, and an absent pane is skipped.
        on(&DocumentEvents::layoutRequested, [preview, view](DocumentEvents::ImageArea area) {
            IImageArea* target = area == DocumentEvents::ImageArea::Preview
                                     ? preview
                                     : static_cast<IImageArea*>(view);
            if (target)
                target->RequestLayout();
        });
    }
    // Only the full image view forgets its layouts.
    if (view)
        on(&DocumentEvents::layoutMemoryCleared, [view] { view->ClearLayoutMemory(); });
}

void PaneWiring::Disconnect() {
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    connections.clear();
    // The thumbnail jobs let go of the list pane that Connect gave them.
    if (doc)
        doc->Thumbnails().SetList(nullptr);
    doc = nullptr;
}
