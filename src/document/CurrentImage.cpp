#include "document/CCorvanaDoc.h"

// The shown picture arrives with the imaging layer.
void CCorvanaDoc::ShowItem(int) {}
void CCorvanaDoc::ShowPlaceholder() {}
bool CCorvanaDoc::ShowPath(const QString&) {
    return true;
}
void CCorvanaDoc::ReloadCurrent() {}
void CCorvanaDoc::SelectByName(const QString&) {}
bool CCorvanaDoc::PreviewItem(int) {
    return false;
}
void CCorvanaDoc::StepAnimation() {}
QImage CCorvanaDoc::DisplayImage() const {
    return picture;
}
bool CCorvanaDoc::HoldsAnimation() const {
    return false;
}
