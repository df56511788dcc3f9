#pragma once
// The three actions of a memory document card, run for the memory section
// `section` with its bloc:
// - previewMemoryDocument opens MemorySegmentPreviewDialog on the same bloc.
// - renameMemoryDocument asks for a new name (the suffix kept) and has the
//   bloc save it: "名称修改成功" and a reload, or "修改失败: " with the reason.
// - deleteMemoryDocument asks "删除确认" and, on "删除", hands the document to
//   the bloc, whose answer the section tells.
#include "virtual_humans/models/memory_document.h"

#include <QCoro/QCoroTask>

#include <memory>

class QWidget;

namespace mofan {

class MemoryDocumentsBloc;

QCoro::Task<> previewMemoryDocument(std::shared_ptr<MemoryDocumentsBloc> bloc, MemoryDocument document,
                                    QWidget* section);
QCoro::Task<> renameMemoryDocument(std::shared_ptr<MemoryDocumentsBloc> bloc, MemoryDocument document,
                                   QWidget* section);
QCoro::Task<> deleteMemoryDocument(std::shared_ptr<MemoryDocumentsBloc> bloc, MemoryDocument document,
                                   QWidget* section);

} // namespace mofan
