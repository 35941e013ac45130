#pragma once

#include "document/PaneInterfaces.h"

#include <QMetaObject>
#include <vector>

class CCorvanaDoc;

// Connects the document's events to the panes that follow them; the connections go with it or
// with Disconnect. The list also tells the document's cell workers which rows are on screen.
class PaneWiring {
public:
    PaneWiring() = default;
    PaneWiring(CCorvanaDoc& doc, const DocumentPanes& panes) { Connect(doc, panes); }
    ~PaneWiring() { Disconnect(); }
    PaneWiring(const PaneWiring&) = delete;
    PaneWiring& operator=(const PaneWiring&) = delete;

    void Connect(CCorvanaDoc& doc, const DocumentPanes& panes);
    void Disconnect();

private:
    CCorvanaDoc* doc = nullptr;
    std::vector<QMetaObject::Connection> connections;
};
