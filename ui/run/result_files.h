#pragma once
// Results written to files: UTF-8 with a byte-order mark, so Windows editors and spreadsheet
// programs read any script right, and CR LF line ends.

#include <functional>
#include <string>
#include <string_view>

// The name of the file a path ends in: "C:\out\shoes.txt" -> "shoes.txt".
std::string_view FileNameOf(std::string_view path);

// The file beside a Results 2 file that holds Results 1:
// "C:\out\shoes.txt" -> "C:\out\shoes-pairs.txt", "C:\out\shoes" -> "C:\out\shoes-pairs".
std::string PairsFileFor(std::string_view path);

// Writes Results 2 to path and Results 1 to PairsFileFor(path), each replaced whole. Returns
// the empty text on success, otherwise a message naming the file that failed and why.
std::string SaveResultFiles(const std::string& path, std::string_view results1,
                            std::string_view results2);

// Writes one text as it stands, its line breaks made CR LF. Returns the empty text on
// success, otherwise a message naming the file and why.
std::string SaveTextFile(const std::string& path, std::string_view text);

// Where a piece of a file goes as it is made.
using PieceSink = std::function<void(std::string_view)>;

// Writes the pieces write hands its sink exactly as they are (a table that carries its own
// byte-order mark), as they are made, so that the file is never held whole; it is replaced
// whole once all of it is written. Returns the empty text on success, otherwise a message
// naming the file and why. write is not called when the file cannot be begun.
std::string SaveFileInPieces(const std::string& path,
                             const std::function<void(const PieceSink&)>& write);
