#pragma once

// Owning pointers for libxml2 objects: each is released with the free function of its own kind.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlwriter.h>
#include <libxml/xpath.h>

#include <memory>

namespace Quarel {

struct XmlFree
{
    void operator()(xmlDoc* p) const { xmlFreeDoc(p); }
    void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
    void operator()(xmlXPathContext* p) const { xmlXPathFreeContext(p); }
    void operator()(xmlXPathObject* p) const { xmlXPathFreeObject(p); }
    void operator()(xmlTextWriter* p) const { xmlFreeTextWriter(p); }
    void operator()(xmlBuffer* p) const { xmlBufferFree(p); }
    void operator()(xmlChar* p) const { xmlFree(p); }
};

template <typename T> using XmlPointer = std::unique_ptr<T, XmlFree>;

} // namespace Quarel
