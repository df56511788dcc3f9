// The forms the coroutine check reports, one per task, and forms it leaves.
QCoro::Task<> lambdaInTheCall(int* calls)
{
    co_await showDialog(dialog, [calls] { ++*calls; }, dismissal);
}

QCoro::Task<> lambdaOnTheNextLine(QString id)
{
    co_await onTable(
        [id](Table& table) { return table.reopen(id); });
}

QCoro::Task<> conditionalArgument(bool score)
{
    const auto reply = co_await post(open, score ? kScorePath : kPath);
}

QCoro::Task<> conditionalAroundTheAwait(bool cached)
{
    const int value = cached ? co_await read() : 0;
}

QCoro::Task<> bracedAwaiter()
{
    co_await Delay{100};
}

QCoro::Task<> leftAlone(std::vector<Handler> handlers, int i)
{
    co_await handlers[i](values[i]);
    auto named = [i] { return i; };
    co_await run(std::move(named));
    const QString path = i > 0 ? kScorePath : kPath; // "co_await f(a ? b : c)" in a comment
    co_await post(path, "a ? b : c");
    co_await std::move(task);
    if (i > 0) {
        co_await next();
    }
}
