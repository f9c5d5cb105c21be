/*
 * Builds an object from its MIME type by walking a two-row table. A new kind needs a row here and
 * a larger array bound in both files.
 */
#include "streaming/library/FlattenableFactories.h"

#include "streaming/library/CResourceList.h"
#include "streaming/library/CStringObject.h"

namespace Orvix {

const SFlattenableFactory kFlattenableFactories[2] = {
    {u"resource/list", [] { return std::unique_ptr<CFlattenable>(new CResourceList()); }},
    {u"text/plain", [] { return std::unique_ptr<CFlattenable>(new CStringObject()); }},
};

std::unique_ptr<CFlattenable> MakeFlattenable(const CString& mimeType)
{
    for (const SFlattenableFactory& f : kFlattenableFactories)
        if (mimeType.Units() == f.mimeType)
            return f.make();
    return nullptr;
}

} // namespace Orvix
