// history_page.h: the state of the history's sink in the page: none, as every row goes straight to the page's script.
#pragma once

struct HistorySink {};
