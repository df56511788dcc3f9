#pragma once
// The conversion of a document to one platform's body: the document's blocks
// in document order (workspace/models/document_walk.h), runs of list items of
// one kind in groups, and each block or group handed to the platform's
// converter; the pieces are joined with nothing between them. Blocks are
// converted one after the other, so the image uploads of the HTML converters
// go one at a time, in document order.
#include "core/sites/outside_request.h"
#include "records/maybe.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace mofan {

class Node;

// A block that cannot be converted (a table whose grid or cells do not fit);
// it ends the whole conversion.
class DocumentConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One platform's rendering of the blocks. A converter keeps no state between
// blocks; a new one is made for each conversion. Every rendering but the
// image's is immediate; renderTable throws DocumentConversionError.
class PublishContentConverter {
public:
    virtual ~PublishContentConverter();

    virtual QString renderParagraph(const Node& block) = 0;
    virtual QString renderHeading(const Node& block) = 0;
    // The request headers are the publishing account's; only the HTML
    // converters use them, to upload the image.
    virtual QCoro::Task<QString> renderImage(const Node& block, OutsideHeaders headers) = 0;
    virtual QString renderTodoList() = 0;
    virtual QString renderQuote(const Node& block) = 0;
    virtual QString renderTable(const Node& block) = 0;
    virtual QString renderToggleList() = 0;
    virtual QString renderDivider() = 0;
    virtual QString renderCode(const Node& block) = 0;
    // Every other block type: "".
    virtual QString renderOther();

    // A run of "numbered_list" or "bulleted_list" items.
    virtual QString renderNumberedList(const std::vector<const Node*>& items) = 0;
    virtual QString renderBulletedList(const std::vector<const Node*>& items) = 0;
};

// Consecutive list items of one kind form a group; every other node is a
// group of its own. The converter plays no part in it.
std::vector<std::vector<const Node*>> groupListNodes(const PublishContentConverter& converter,
                                                     const std::vector<const Node*>& nodes);

// The converter's rendering of one block, by its type.
QCoro::Task<QString> convertNode(PublishContentConverter& converter, const Node& node, OutsideHeaders headers);

// The body of the stored content in the converter's form (see the top of
// this file). Content that does not read gives ""; a block that cannot be
// converted throws DocumentConversionError.
QCoro::Task<QString> convertDocument(std::unique_ptr<PublishContentConverter> converter, Nullable<QString> content,
                                     OutsideHeaders headers);

} // namespace mofan
