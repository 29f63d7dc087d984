/*
 * Empty default bodies for the script context's callbacks, so a derived context overrides only
 * those it needs; by default AddEntity takes no entity and reports false.
 */
#include "framework/languages/script/ScrContext.h"

#include "framework/languages/script/ScrEntityArgs.h"
#include "framework/model/entities/VyEntity.h"

TVyScrContext::~TVyScrContext() = default;
void TVyScrContext::SendPoint(const TVyPoint &) {}
void TVyScrContext::SendRelativePoint(double, double) {}
void TVyScrContext::SendPolarPoint(double, double) {}
void TVyScrContext::SendVector(const TVyVector &) {}
void TVyScrContext::SetInputNumber(double) {}
void TVyScrContext::SetInputString(const QString &) {}
bool TVyScrContext::AddEntity(TVyEntity &)
{
    return false;
}
void TVyScrContext::RepaintRect(const TVyRect &) {}
void TVyScrContext::WriteAttribute(const QString &, const QString &) {}
void TVyScrContext::CreateLayer(const QString &, const QStringList *) {}
void TVyScrContext::SetCurrentLayerByName(const QString &) {}
// No preview shape unless a derived context builds one from the arguments.
std::unique_ptr<TVyEntity> TVyScrContext::CreatePreview(const TVyScrEntityArgs &)
{
    return nullptr;
}
