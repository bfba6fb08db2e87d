#!/usr/bin/env bash
# End-to-end cases of the command-line tool: each runs the built binary on small files in a
# fresh folder and checks its output, messages and exit status.
#
#   cli_cases.sh CASE VERSION FAULTY [EMULATOR...] CLI
#
# CASE names one case_CASE function below (the build makes a test of each); VERSION is the
# version the build read from res/version.h; CLI is the binary, run through
# EMULATOR when one is given (Wine, for the Windows build); FAULTY is the tool built with the
# faults LEXIWEAVE_TEST_RENAME_FAULT names, run the same way by run_with_fault. File names are
# relative to the case's folder, so Wine sees them as they are.
set -u

case_name=$1 version=$2 faulty=$3
shift 3
cli=("$@")
faulty_cli=("${cli[@]:0:${#cli[@]}-1}" "$faulty")
windows=false
[[ ${cli[-1]} == *.exe ]] && windows=true
export WINEDEBUG=-all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Messages end in CR LF on Windows, where standard error is in text mode.
plain_messages() {
    if $windows; then
        tr -d '\r' <err >err.lf
        mv err.lf err
    fi
}
# run ARGS...: runs the tool; sets rc, and leaves its output in out and its messages in err.
run() {
    "${cli[@]}" "$@" >out 2>err </dev/null
    rc=$?
    plain_messages
}
# run_with_fault FAULT ARGS...: the same with the test build, the fault set as
# LEXIWEAVE_TEST_RENAME_FAULT (tests/cli/test_faults.cpp) names it.
run_with_fault() {
    local fault=$1
    shift
    LEXIWEAVE_TEST_RENAME_FAULT=$fault "${faulty_cli[@]}" "$@" >out 2>err </dev/null
    rc=$?
    plain_messages
}
# run_with_input FILE ARGS...: the same, with FILE as standard input.
run_with_input() {
    local input=$1
    shift
    "${cli[@]}" "$@" >out 2>err <"$input"
    rc=$?
    plain_messages
}

expect_rc() {
    [[ $rc == "$1" ]] || fail "exit status $rc, expected $1; messages: $(cat err)"
}
# expect_file FILE EXPECTED_TEXT: FILE holds exactly the text (written with LF line ends).
expect_file() {
    local got=$1
    printf '%s' "$2" >expected
    cmp -s "$got" expected || fail "$got differs from what was expected:
$(diff expected "$got" | cat -A | head -20)"
}
expect_same() {
    cmp -s "$1" "$2" || fail "$1 and $2 differ:
$(diff "$1" "$2" | cat -A | head -20)"
}
expect_err() {
    grep -Eq -- "$1" err || fail "messages do not match /$1/: $(cat err)"
}
expect_no_err() {
    [[ ! -s err ]] || fail "unexpected messages: $(cat err)"
}
expect_no_out() {
    [[ ! -s out ]] || fail "unexpected output: $(head -c 300 out)"
}
# expect_refusals ARGS...: each line of standard input, OPTIONS|...|MESSAGE split at '|', run
# with ARGS after it, is refused with exit status 2 and a message matching MESSAGE.
expect_refusals() {
    local refusal
    while IFS='|' read -r -a refusal; do
        run "${refusal[@]:0:${#refusal[@]}-1}" "$@"
        expect_rc 2
        expect_err "${refusal[-1]}"
    done
}
expect_no_temporaries() {
    local left
    left=$(find . -name '.*.tmp')
    [[ -z $left ]] || fail "temporary files left behind: $left"
}

# The worked example: red and blue, with shoes, with cheap.
worked_lists() {
    printf 'red\nblue\n' >list1.txt
    printf 'shoes\n' >list2.txt
    printf 'cheap\n' >list3.txt
}
pairs_broad=$'red shoes\nshoes red\nblue shoes\nshoes blue\n'
triples_broad=$'red shoes cheap\ncheap red shoes\nshoes red cheap\ncheap shoes red\nblue shoes cheap\ncheap blue shoes\nshoes blue cheap\ncheap shoes blue\n'

# in_forms TEXT FORMS: TEXT's lines written in the FORMS (any of b p e), as the window groups
# them: all three interleaved line by line, otherwise form after form.
in_forms() {
    local text=$1 forms=$2
    if [[ $forms == bpe ]]; then
        printf '%s' "$text" | sed 's/.*/&\n"&"\n[&]/'
        return
    fi
    [[ $forms == *b* ]] && printf '%s' "$text"
    [[ $forms == *p* ]] && printf '%s' "$text" | sed 's/.*/"&"/'
    [[ $forms == *e* ]] && printf '%s' "$text" | sed 's/.*/[&]/'
    return 0
}

case_worked_example() {
    worked_lists
    run --eol lf list1.txt list2.txt list3.txt --pairs pairs.txt --count
    expect_rc 0
    expect_file out "$triples_broad"
    expect_file pairs.txt "$pairs_broad"
    expect_file err $'8\n'
    # - names standard output, for either result.
    run --eol lf list1.txt list2.txt list3.txt -o -
    expect_rc 0
    expect_file out "$triples_broad"
    run --eol lf list1.txt list2.txt list3.txt -o triples.txt --pairs -
    expect_rc 0
    expect_file out "$pairs_broad"
    expect_file triples.txt "$triples_broad"
    run list1.txt list2.txt list3.txt --pairs -
    expect_rc 2
    expect_err "only one result can go to standard output"
}

case_forms() {
    worked_lists
    local choice flags forms
    for choice in ":b" "-b:b" "-p:p" "-e:e" "-b -p:bp" "-e -b:be" "-p -e:pe" "-b -p -e:bpe" \
                "-bpe:bpe" "--exact --phrase:pe" "--broad --phrase --exact:bpe"; do
        flags=${choice%%:*} forms=${choice##*:}
        # shellcheck disable=SC2086
        run --eol lf $flags list1.txt list2.txt list3.txt --pairs pairs.txt --count
        expect_rc 0
        expect_file out "$(in_forms "$triples_broad" "$forms")"$'\n'
        expect_file pairs.txt "$(in_forms "$pairs_broad" "$forms")"$'\n'
        expect_file err "$((8 * ${#forms}))"$'\n'
    done
}

case_markers_and_repeats() {
    # An empty line between keywords is an empty keyword; a keyword in match syntax is that
    # keyword ([red] is red, so it repeats it); repeats and the empty LIST3 add nothing.
    printf 'red\n\n[red]\nred\nRed\n\n\n' >list1.txt
    printf 'shoes\n' >list2.txt
    run --eol lf list1.txt list2.txt --pairs pairs.txt --count
    expect_rc 0
    local expected=$'red shoes\nshoes red\nshoes\nRed shoes\nshoes Red\n'
    expect_file out "$expected"
    expect_file pairs.txt "$expected"
    expect_file err $'5\n'
    # Lists exported from an account hold match syntax: each keyword loses its own, in every
    # form and with patterns too, and a line two forms make comes out once.
    printf '[cheap]\n"red"\n""red""\n' >syntax.txt
    printf 'shoes\n' >goods.txt
    run --eol lf -b -p syntax.txt goods.txt
    expect_rc 0
    expect_file out $'cheap shoes\nshoes cheap\nred shoes\nshoes red\n"red" shoes\nshoes "red"\n"cheap shoes"\n"shoes cheap"\n"red shoes"\n"shoes red"\n""red" shoes"\n"shoes "red""\n'
    run --eol lf -b -p syntax.txt
    expect_rc 0
    expect_file out $'cheap\nred\n"red"\n"cheap"\n""red""\n'
    run --eol lf -e syntax.txt goods.txt --pattern "2 1"
    expect_rc 0
    expect_file out $'[shoes cheap]\n[shoes red]\n[shoes "red"]\n'
}

case_empty_lists() {
    : >empty.txt
    run --eol lf empty.txt --pairs pairs.txt --count -bpe
    expect_rc 0
    expect_no_out
    expect_file pairs.txt ""
    expect_file err $'0\n'
}

case_standard_input() {
    worked_lists
    run_with_input list1.txt --eol lf - list2.txt list3.txt
    expect_rc 0
    expect_file out "$triples_broad"
    run_with_input list3.txt --eol lf list1.txt list2.txt -
    expect_rc 0
    expect_file out "$triples_broad"
    run_with_input list1.txt - -
    expect_rc 2
    expect_err "only one LIST can be -"
    $windows && return
    # Every other name of standard input counts as -: read a second time it would be empty.
    ln -s /dev/stdin to-stdin
    local second
    for second in /dev/stdin /dev/fd/0 /proc/self/fd/0 to-stdin; do
        run_with_input list1.txt - list2.txt "$second"
        expect_rc 2
        expect_err "^lexiweave: only one LIST can be - \(standard input\): LIST1 '-' and LIST3 '$second' both name it$"
    done
    # Named once, it is read as - is.
    run_with_input list1.txt --eol lf /dev/stdin list2.txt list3.txt
    expect_rc 0
    expect_file out "$triples_broad"
}

case_line_breaks() {
    worked_lists
    local ends
    for ends in crlf cr mixed; do
        case $ends in
            crlf) printf 'red\r\nblue\r\n' >list1.$ends; printf 'shoes\r\n' >list2.$ends ;;
            cr) printf 'red\rblue\r' >list1.$ends; printf 'shoes\r' >list2.$ends ;;
            mixed) printf 'red\r\nblue\r' >list1.$ends; printf 'shoes\n\n\r\n' >list2.$ends ;;
        esac
        printf 'cheap' >list3.$ends
        run --eol lf list1.$ends list2.$ends list3.$ends --pairs pairs.txt
        expect_rc 0
        expect_file out "$triples_broad"
        expect_file pairs.txt "$pairs_broad"
    done
}

case_line_ends_written() {
    worked_lists
    run --eol crlf list1.txt list2.txt list3.txt --pairs pairs.txt
    expect_rc 0
    expect_file out "$(printf '%s' "$triples_broad" | sed 's/$/\r/')"$'\n'
    expect_file pairs.txt "$(printf '%s' "$pairs_broad" | sed 's/$/\r/')"$'\n'
    run list1.txt list2.txt list3.txt
    expect_rc 0
    if $windows; then
        expect_file out "$(printf '%s' "$triples_broad" | sed 's/$/\r/')"$'\n'
    else
        expect_file out "$triples_broad"
    fi
}

case_encodings() {
    # Keywords with two-byte, three-byte and four-byte UTF-8 characters.
    printf 'größe\n鞋\n' >list1.txt
    printf '👟\n' >list2.txt
    printf 'günstig\n' >list3.txt
    run --eol lf list1.txt list2.txt list3.txt --pairs pairs.txt
    expect_rc 0
    mv out expected_out.txt
    mv pairs.txt expected_pairs.txt
    grep -q '^günstig 鞋 👟$' expected_out.txt || fail "UTF-8 keywords not combined: $(cat expected_out.txt)"

    local encoding
    for encoding in utf8bom utf16le utf16be; do
        for n in 1 2 3; do
            case $encoding in
                utf8bom) { printf '\xEF\xBB\xBF'; cat list$n.txt; } >list$n.$encoding ;;
                utf16le) { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE list$n.txt; } >list$n.$encoding ;;
                utf16be) { printf '\xFE\xFF'; iconv -f UTF-8 -t UTF-16BE <(sed 's/$/\r/' list$n.txt); } >list$n.$encoding ;;
            esac
        done
        run --eol lf list1.$encoding list2.$encoding list3.$encoding --pairs pairs.txt
        expect_rc 0
        expect_same out expected_out.txt
        expect_same pairs.txt expected_pairs.txt
    done
}

case_output_names_an_input() {
    worked_lists
    run --eol lf list1.txt list2.txt list3.txt -o list1.txt --pairs list2.txt --count
    expect_rc 0
    expect_no_out
    expect_file list1.txt "$triples_broad"
    expect_file list2.txt "$pairs_broad"
    expect_file list3.txt $'cheap\n'
    expect_file err $'8\n'
    expect_no_temporaries
}

case_output_replaces_a_file() {
    worked_lists
    printf 'old content that is longer than the new one\n%.0s' {1..20} >result.txt
    run --eol lf list1.txt list2.txt list3.txt --output result.txt
    expect_rc 0
    expect_file result.txt "$triples_broad"
    run --eol lf list1.txt list2.txt list3.txt -o result.txt --pairs result.txt
    expect_rc 2
    expect_err "same file"
}

case_unicode_file_names() {
    # On Windows the names must survive the ANSI code page: the tool reads them as UTF-16.
    worked_lists
    mv list1.txt 'größe 鞋.txt'
    run --eol lf 'größe 鞋.txt' list2.txt list3.txt -o 'résultat 👟.txt' --pairs 'пары.txt'
    expect_rc 0
    expect_file 'résultat 👟.txt' "$triples_broad"
    expect_file 'пары.txt' "$pairs_broad"
    run 'größe 鞋.txt' 'fehlt-ß.txt'
    expect_rc 2
    expect_err "cannot read LIST2 'fehlt-ß.txt'"
}

case_missing_file() {
    worked_lists
    run list1.txt missing.txt
    expect_rc 2
    expect_no_out
    expect_err "^lexiweave(-cli)?: cannot read LIST2 'missing.txt': No such file or directory$"
}

case_unreadable_file() {
    # A folder cannot be read as a list, whoever runs the test (root reads any file).
    worked_lists
    mkdir folder
    run list1.txt list2.txt folder -o result.txt
    expect_rc 2
    expect_no_out
    expect_err "^lexiweave(-cli)?: cannot read LIST3 'folder': .+$"
    [[ ! -e result.txt ]] || fail "result.txt was written although the run failed"
}

case_bad_usage() {
    worked_lists
    run --frobnicate list1.txt
    expect_rc 2
    expect_no_out
    expect_err "^lexiweave(-cli)?: .*--frobnicate"
    expect_err "--help"
    run
    expect_rc 2
    expect_err "LIST1 is required"
    run --eol unix list1.txt
    expect_rc 2
    expect_err "--eol"
    run --max-lines -5 list1.txt
    expect_rc 2
    expect_err "--max-lines"
    run list1.txt list2.txt list3.txt list1.txt
    expect_rc 2
}

case_choice_names() {
    worked_lists
    # A named choice is read in any letter case, and its capitals change nothing.
    local option value
    for option in "--format csv" "--format google-ads-editor" "--eol lf" "--eol crlf" \
                  "--check google" "--encoding utf-8"; do
        value=${option#* } option=${option% *}
        run "$option" "$value" list1.txt list2.txt -o lower.out
        expect_rc 0
        run "$option" "${value^^}" list1.txt list2.txt -o upper.out
        expect_rc 0
        expect_same lower.out upper.out
    done
    run --eol LF list1.txt list2.txt
    expect_rc 0
    expect_file out "$pairs_broad"
    run --format CSV list1.txt list2.txt
    expect_rc 0
    grep -q "Keyword,Match Type" out || fail "--format CSV wrote no CSV table: $(head -c 100 out)"
    # An unknown name is refused with every name the option takes.
    local refusal
    for refusal in "--format xlsx|text, google-ads-editor, microsoft-ads, csv" \
                   "--eol cr|lf, crlf" \
                   "--check bing|google, microsoft, amazon" \
                   "--encoding latin1|utf-8, utf-16le, utf-16be, windows-1252"; do
        option=${refusal%%|*}
        run ${option} list1.txt
        expect_rc 2
        expect_no_out
        expect_err "^lexiweave(-cli)?: ${option% *}: not one of ${refusal#*|}: ${option#* }$"
    done
}

case_max_lines() {
    worked_lists
    printf 'keep\n' >result.txt
    # 2x2x1 pairs and 4x2x1x1 triples in three forms: (4 + 8) x 3 = 36 lines at most.
    run -bpe list1.txt list2.txt list3.txt -o result.txt --max-lines 35
    expect_rc 2
    expect_err "36 lines"
    expect_err "--max-lines"
    expect_file result.txt $'keep\n'
    run -bpe --eol lf list1.txt list2.txt list3.txt -o result.txt --max-lines 36
    expect_rc 0
    expect_file result.txt "$(in_forms "$triples_broad" bpe)"$'\n'
    run --eol lf list1.txt list2.txt list3.txt --max-lines 0
    expect_rc 0
    expect_file out "$triples_broad"
}

case_memory_refused() {
    # 1,000 keywords of 16,384 letters in each of two lists: only 2,000,000 pairs, far below
    # --max-lines, but some 65 GB of them, more than a test machine has free.
    local list
    for list in big1 big2; do
        awk -v tag=$list 'BEGIN { for (s = "a"; length(s) < 10000; ) s = s s
                                  for (i = 0; i < 1000; i++) print tag s i }' >$list.txt
    done
    printf 'keep\n' >result.txt
    run big1.txt big2.txt -o result.txt
    expect_rc 2
    expect_err "of memory, more than the .* free"
    expect_err "--max-lines 0"
    expect_file result.txt $'keep\n'
}

case_write_failure() {
    worked_lists
    run list1.txt list2.txt list3.txt -o no-such-folder/result.txt
    expect_rc 1
    expect_err "^lexiweave(-cli)?: cannot write 'no-such-folder/result.txt': .+$"
    mkdir taken
    run list1.txt list2.txt list3.txt -o taken
    expect_rc 1
    expect_err "'taken'"
    [[ -d taken ]] || fail "the folder named by -o was replaced"
    expect_no_temporaries
    if ! $windows && [[ -w /dev/full ]]; then
        "${cli[@]}" list1.txt list2.txt list3.txt >/dev/full 2>err
        rc=$?
        expect_rc 1
        expect_err "cannot write to standard output"
    fi
}

case_help_and_version() {
    run --help
    expect_rc 0
    expect_no_err
    grep -q '^Usage: lexiweave\(-cli\)\? \[OPTIONS\] LIST1 \[LIST2\] \[LIST3\]' out || fail "no usage line: $(head -3 out)"
    local option
    for option in --broad --phrase --exact --output --pairs --count --eol --max-lines --version; do
        grep -q -- "$option" out || fail "--help does not mention $option"
    done
    awk 'length($0) > 80 { exit 1 }' out || fail "--help has lines over 80 columns"
    run --version
    expect_rc 0
    grep -Eq "^lexiweave(-cli)? $version\$" out || fail "--version printed '$(cat out)', expected $version"
}

case_quiet_when_not_a_terminal() {
    # Standard error is a file here: a run long enough to show progress on a terminal
    # (100 x 100 x 100 keywords, 4 M lines) prints nothing but the count.
    seq 1 100 | sed 's/^/a/' >list1.txt
    seq 1 100 | sed 's/^/b/' >list2.txt
    seq 1 100 | sed 's/^/c/' >list3.txt
    run list1.txt list2.txt list3.txt -o result.txt --count
    expect_rc 0
    expect_file err $'4000000\n'
}

# skip_unless_posix: ends a case that needs POSIX files, signals or limits, which the Windows
# build under Wine does not have.
skip_unless_posix() {
    if $windows; then
        echo "$case_name: skipped (POSIX only)"
        exit 0
    fi
}
# wait_for_temporary: waits up to 20 s for a staged temporary file to appear.
wait_for_temporary() {
    local tries
    for ((tries = 0; tries < 2000; tries++)); do
        compgen -G '.lw*.tmp' >/dev/null && return 0
        sleep 0.01
    done
    fail "no temporary file appeared"
    return 1
}
# big_lists N1 N2 N3: lists of N1, N2 and N3 distinct keywords.
big_lists() {
    seq 1 "$1" | sed 's/^/alpha/' >list1.txt
    seq 1 "$2" | sed 's/^/beta/' >list2.txt
    seq 1 "$3" | sed 's/^/gamma/' >list3.txt
}

case_targets_not_replaced() {
    # Devices, FIFOs and /dev/stdout are written to, never replaced by a regular file.
    worked_lists
    if $windows; then
        # Windows' null device, which no folder holds.
        run list1.txt list2.txt list3.txt -o NUL --pairs nul
        expect_rc 2
        expect_err "same file"
        run list1.txt list2.txt list3.txt -o NUL
        expect_rc 0
        expect_no_err
        [[ -z $(find . -iname nul) ]] || fail "a file named NUL was written"
        expect_no_temporaries
        return
    fi
    mkfifo fifo
    cat fifo >from_fifo &
    run --eol lf list1.txt list2.txt list3.txt -o fifo --pairs pairs.txt
    wait
    expect_rc 0
    expect_file from_fifo "$triples_broad"
    [[ -p fifo ]] || fail "the FIFO was replaced"
    expect_file pairs.txt "$pairs_broad"
    # A null device of the case's own (making one needs root).
    if mknod null c 1 3 2>/dev/null; then
        run list1.txt list2.txt list3.txt -o null
        expect_rc 0
        [[ -c null ]] || fail "the device was replaced"
    fi
    run --eol lf list1.txt list2.txt list3.txt -o /dev/stdout
    expect_rc 0
    expect_file out "$triples_broad"
    "${cli[@]}" --eol lf list1.txt list2.txt -o /dev/stdout 2>err | cat >piped
    expect_file piped "$pairs_broad"
    expect_no_err
    # Through a link, too.
    ln -s fifo fifo_link
    cat fifo >from_fifo &
    run --eol lf list1.txt list2.txt -o fifo_link
    wait
    expect_rc 0
    expect_file from_fifo "$pairs_broad"
    [[ -L fifo_link && -p fifo ]] || fail "the link or the FIFO was replaced"
    expect_no_temporaries
}

case_interrupts_remove_temporaries() {
    skip_unless_posix
    # Job control gives the tool signals as a terminal would: a background job of a script
    # would otherwise start with SIGINT ignored, which the tool rightly keeps.
    set -m
    worked_lists
    printf 'old\n' >pairs.txt
    mkfifo unread
    local signal number
    for signal in INT:130 TERM:143 HUP:129; do
        number=${signal#*:} signal=${signal%:*}
        # Results 1 is staged, then the run waits for a reader of the FIFO that never comes.
        "${cli[@]}" list1.txt list2.txt list3.txt -o unread --pairs pairs.txt 2>err &
        local pid=$!
        wait_for_temporary
        kill -"$signal" "$pid"
        wait "$pid"
        rc=$?
        expect_rc "$number"
        expect_no_temporaries
        expect_file pairs.txt $'old\n'
    done
    # While a large result is written: 4 x 200 x 200 x 40 lines, about 150 MB.
    big_lists 200 200 40
    printf 'old\n' >result.txt
    "${cli[@]}" list1.txt list2.txt list3.txt -o result.txt --max-lines 0 2>err &
    local pid=$!
    wait_for_temporary
    kill -TERM "$pid"
    wait "$pid"
    rc=$?
    expect_rc 143
    expect_no_temporaries
    expect_file result.txt $'old\n'
}

case_file_size_limit() {
    skip_unless_posix
    big_lists 100 100 0
    printf 'old\n' >result.txt
    (ulimit -f 4 && exec "${cli[@]}" list1.txt list2.txt -o result.txt) >out 2>err
    rc=$?
    expect_rc 1
    expect_err "^lexiweave: cannot write 'result.txt': File too large"
    expect_file result.txt $'old\n'
    expect_no_temporaries
}

case_out_of_memory() {
    skip_unless_posix
    # A sanitizer's runtime reserves more address space than the limit leaves.
    if ! (ulimit -v 400000 && exec "${cli[@]}" --version) >/dev/null 2>&1; then
        echo "$case_name: skipped (this build cannot start within the memory limit)"
        exit 0
    fi
    # Reading a list without end, and a request bigger than the memory allowed.
    (ulimit -v 400000 && exec "${cli[@]}" /dev/zero) >out 2>err
    rc=$?
    expect_rc 1
    expect_err "^lexiweave: not enough memory to read LIST1 '/dev/zero'$"
    [[ $(wc -l <err) == 1 ]] || fail "more than one line of messages: $(cat err)"
    big_lists 200 200 200
    (ulimit -v 400000 && exec "${cli[@]}" list1.txt list2.txt list3.txt -o result.txt --max-lines 0) >out 2>err
    rc=$?
    expect_rc 1
    expect_err "^lexiweave: not enough memory"
    [[ $(wc -l <err) == 1 ]] || fail "more than one line of messages: $(cat err)"
    [[ ! -e result.txt ]] || fail "result.txt was written"
    expect_no_temporaries
}

case_max_lines_decimal() {
    # 36 lines: a leading zero is no octal (036 would be 30), and no number is too big to
    # refuse.
    worked_lists
    run -bpe list1.txt list2.txt list3.txt --max-lines 036
    expect_rc 0
    run -bpe list1.txt list2.txt list3.txt --max-lines 035
    expect_rc 2
    expect_err "36 lines"
    local value
    for value in 99999999999999999999999 18446744073709551616 +5 5x 0x10 ' 5' 1e3 ''; do
        run list1.txt --max-lines "$value"
        expect_rc 2
        expect_err "--max-lines"
        expect_no_out
    done
    run list1.txt list2.txt list3.txt --max-lines 18446744073709551615
    expect_rc 0
}

case_same_file_two_ways() {
    worked_lists
    mkdir sub
    local pair
    for pair in "nx.txt:$PWD/nx.txt" "sub/../nx.txt:nx.txt" "./nx.txt:nx.txt" "list1.txt:./sub/../list1.txt"; do
        run list1.txt list2.txt list3.txt -o "${pair%%:*}" --pairs "${pair#*:}"
        expect_rc 2
        expect_err "name the same file"
        [[ ! -e nx.txt ]] || fail "nx.txt was written"
    done
    expect_file list1.txt $'red\nblue\n'
    if ! $windows; then
        printf 'old\n' >kept.txt
        ln kept.txt hard.txt
        ln -s kept.txt soft.txt
        ln -s nx.txt dangling.txt
        for pair in kept.txt:hard.txt soft.txt:kept.txt dangling.txt:nx.txt; do
            run list1.txt list2.txt list3.txt -o "${pair%%:*}" --pairs "${pair#*:}"
            expect_rc 2
            expect_err "name the same file"
        done
        expect_file kept.txt $'old\n'
    fi
}

case_targets_checked_first() {
    worked_lists
    mkdir folder
    local target
    for target in no-such-folder/result.txt folder list1.txt/result.txt; do
        run list1.txt list2.txt list3.txt --pairs "$target"
        expect_rc 1
        expect_err "cannot write '$target': "
        expect_no_out
    done
    expect_err "not a folder"
    skip_unless_posix
    # Before any work: standard input is a FIFO nobody writes, so reading it would hang (<>
    # opens it without waiting for a writer).
    mkfifo never
    timeout 20 "${cli[@]}" - -o no-such-folder/result.txt <>never >out 2>err
    rc=$?
    expect_rc 1
    expect_err "no folder 'no-such-folder'"
    if ((EUID != 0)); then
        mkdir locked
        chmod a-w locked
        run list1.txt -o locked/result.txt
        expect_rc 1
        expect_err "cannot be written"
    fi
}

case_links_stay_links() {
    skip_unless_posix
    worked_lists
    mkdir sub
    ln -s made.txt dangling.txt
    ln -s ../made-in-parent.txt sub/dangling.txt
    printf 'old\n' >existing.txt
    ln -s existing.txt to-existing.txt
    run --eol lf list1.txt list2.txt list3.txt -o dangling.txt --pairs sub/dangling.txt
    expect_rc 0
    expect_file made.txt "$triples_broad"
    expect_file made-in-parent.txt "$pairs_broad"
    [[ -L dangling.txt && -L sub/dangling.txt ]] || fail "a link was replaced"
    run --eol lf list1.txt list2.txt -o to-existing.txt
    expect_rc 0
    expect_file existing.txt "$pairs_broad"
    [[ -L to-existing.txt ]] || fail "the link to an existing file was replaced"
    expect_no_temporaries
}

case_all_or_nothing() {
    skip_unless_posix
    [[ -w /dev/full ]] || { echo "$case_name: skipped (no /dev/full)"; exit 0; }
    worked_lists
    printf 'old\n' >pairs.txt
    printf 'old\n' >result.txt
    "${cli[@]}" list1.txt list2.txt list3.txt --pairs pairs.txt >/dev/full 2>err
    rc=$?
    expect_rc 1
    expect_err "cannot write to standard output: No space left on device"
    run list1.txt list2.txt list3.txt -o result.txt --pairs /dev/full
    expect_rc 1
    expect_err "cannot write '/dev/full'"
    expect_file pairs.txt $'old\n'
    expect_file result.txt $'old\n'
    expect_no_temporaries
}

case_encodings_told_or_named() {
    printf 'größe\n鞋\n' >list1.txt
    printf '👟\n' >list2.txt
    run --eol lf list1.txt list2.txt
    expect_rc 0
    mv out expected.txt
    # UTF-16 without a byte-order mark, either order.
    iconv -f UTF-8 -t UTF-16LE list1.txt >le.txt
    iconv -f UTF-8 -t UTF-16BE list2.txt >be.txt
    run --eol lf le.txt be.txt
    expect_rc 0
    expect_same out expected.txt
    # Refused, with the file, the line and the byte offset.
    printf 'red\ncaf\xE9 \x80\n' >ansi.txt
    run list1.txt ansi.txt
    expect_rc 2
    expect_no_out
    expect_err "^lexiweave(-cli)?: cannot read LIST2 'ansi.txt': not valid UTF-8 at line 2, byte offset 7; .*--encoding"
    { printf '\xFF\xFE\0\0'; iconv -f UTF-8 -t UTF-32LE list1.txt; } >utf32.txt
    run utf32.txt
    expect_rc 2
    expect_err "'utf32.txt': UTF-32, which is not read at line 1, byte offset 0"
    # Named: every LIST is read in the encoding given.
    run --eol lf --encoding windows-1252 ansi.txt
    expect_rc 0
    expect_file out $'red\ncafé €\n'
    printf '鞋中' | iconv -f UTF-8 -t UTF-16LE >cjk.txt
    run --eol lf --encoding UTF-16LE cjk.txt
    expect_rc 0
    expect_file out $'鞋中\n'
    run --eol lf --encoding utf-8 list1.txt
    expect_rc 0
    expect_file out $'größe\n鞋\n'
    run --encoding latin-9 list1.txt
    expect_rc 2
    expect_err "--encoding"
}

# Lists that are almost text, or not text at all: each refused with its place and the way to
# read it where there is one; UTF-16 without a mark read in the byte order that is text.
case_lists_almost_text() {
    printf 'Z\xC3\xBCrich\ncaf\xC3\xA9\nM\xFCnchen\n' >stray.txt
    run stray.txt
    expect_rc 2
    expect_err "^lexiweave(-cli)?: cannot read LIST1 'stray.txt': not valid UTF-8 at line 3, byte offset 15; the byte there is 0xFC; .*--encoding windows-1252$"
    printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >picture.txt
    run picture.txt
    expect_rc 2
    expect_err "'picture.txt': a NUL character, which no text holds at line 1, byte offset 8"
    printf 'red\n\033[31mblue\n' >coloured.txt
    run coloured.txt
    expect_rc 2
    expect_err "'coloured.txt': a control character \(U\+001B\), which no text holds at line 2, byte offset 4"
    run --eol lf --encoding utf-8 coloured.txt
    expect_rc 0
    # 一 (U+4E00) and the ideographic space (U+3000) put a NUL byte where ASCII would in the
    # other byte order; the line breaks tell.
    printf '一一\n\u3000一\n' | iconv -f UTF-8 -t UTF-16LE >cjk.txt
    run --eol lf cjk.txt
    expect_rc 0
    expect_file out $'一一\n\u3000一\n'
    printf 'red\nblue' | iconv -f UTF-8 -t UTF-16LE >broken.txt
    printf '\x3d\xd8' >>broken.txt
    run broken.txt
    expect_rc 2
    expect_err "'broken.txt': not valid UTF-16 \(a lone surrogate, U\+D83D\) at line 2, byte offset 16; --encoding utf-16le"
    run --eol lf --encoding utf-16le broken.txt
    expect_rc 0
    expect_file out $'red\nblue\xEF\xBF\xBD\n'
}

# Lists as marketers have them: a keyword planner download (UTF-16 with a byte-order mark,
# tabs, two title lines, a .csv name) and a search terms report with totals rows, beside a
# plain list whose commas stay; read by the column of keywords, rows kept by a figure.
case_tables() {
    {
        printf 'Keyword Stats 2025-03-01 at 09_14_22\r\nAll locations\r\n'
        printf 'Keyword\tCurrency\tAvg. monthly searches\tCompetition\r\n'
        printf 'umzug berlin\tEUR\t10000\tHigh\r\n'
        printf 'umzug köln\tEUR\t1K – 10K\tLow\r\n'
        printf 'umzug bremen\tEUR\t100 – 1K\tLow\r\n'
        printf -- '--\tEUR\t50\tLow\r\n'
    } | iconv -f UTF-8 -t UTF-16LE | { printf '\xFF\xFE'; cat; } >planner.csv
    printf 'Search terms report\r\n"1 January 2025 - 31 January 2025"\r\n' >terms.csv
    printf 'Search term,Clicks,Impr.\r\n"movers, cheap",12,"1,204"\r\nmovers near me,0,88\r\n' >>terms.csv
    # A quoted cell with a line break is one keyword, not two.
    printf '"movers\r\nlast minute",2,40\r\n' >>terms.csv
    printf 'Total: Search terms,12,"1,292"\r\nTotal: Account,12,"1,292"\r\n' >>terms.csv
    printf 'now, today\n' >when.txt
    run --eol lf planner.csv when.txt --min 'avg. monthly searches=1000' --count
    expect_rc 0
    expect_file out $'umzug berlin now, today\nnow, today umzug berlin\numzug köln now, today\nnow, today umzug köln\n'
    expect_file err $'4\nLIST1 \'planner.csv\': 7 rows, column 1 (Keyword): 2 keywords; left out 2 title, 1 header, 0 totals, 1 blank, 1 below --min\n'
    run --eol lf terms.csv --count
    expect_rc 0
    expect_file out $'movers, cheap\nmovers near me\nmovers last minute\n'
    expect_err "^LIST1 'terms.csv': 8 rows, column 1 \(Search term\): 3 keywords; left out 2 title, 1 header, 2 totals, 0 blank, 0 below --min$"
    run --eol lf terms.csv --column impr. --min clicks=1
    expect_rc 0
    expect_file out $'1,204\n40\n'
    # What cannot be done as asked is refused before any work.
    run terms.csv when.txt --column Conversions
    expect_rc 2
    expect_err "--column Conversions: no LIST has a column of that name; LIST1 'terms.csv' has Search term, Clicks, Impr\."
    run planner.csv --min Clicks=1
    expect_rc 2
    expect_err "--min Clicks=1: no LIST read as a table has a column Clicks"
    run planner.csv --column 9
    expect_rc 2
    expect_err "has 4 columns, so --column 9 names none of them"
    run planner.csv --min 'Avg. monthly searches=1.000'
    expect_rc 2
    expect_err "reads as 1 or as 1000"
    # A table whose header names no keywords is read as lines, and said so.
    printf 'red\t10\nblue\t20\n' >sheet.txt
    run --eol lf sheet.txt
    expect_rc 0
    expect_file out $'red\t10\nblue\t20\n'
    expect_err "'sheet.txt' is a table of 2 columns whose header names no column of keywords, so its lines are read whole; name the column with --column"
    run --eol lf sheet.txt --column 2
    expect_file out $'10\n20\n'
}

case_long_target_name() {
    # The temporary name is short, so a target with a name as long as allowed still works.
    worked_lists
    local name
    name=$(printf 'k%.0s' {1..250}).txt
    run --eol lf list1.txt list2.txt -o "$name"
    expect_rc 0
    expect_file "$name" "$pairs_broad"
    expect_no_temporaries
}

case_option_values() {
    worked_lists
    local args
    for args in "-o --count" "-o ''" "--pairs ''" "--pairs -b" "--eol ''" "--eol -" \
                "--encoding ''" "--encoding -e" "--output=--count" "--max-lines -1"; do
        eval "run list1.txt $args"
        expect_rc 2
        expect_err "^lexiweave(-cli)?: "
        expect_no_out
    done
    [[ ! -e --count ]] || fail "a file named --count was written"
    expect_err "looks like an option"
    # A file whose name starts with - is named as a path.
    run --eol lf list1.txt list2.txt -o ./-result.txt
    expect_rc 0
    expect_file ./-result.txt "$pairs_broad"
    skip_unless_posix
    local flag
    for flag in --help --version; do
        "${cli[@]}" $flag >/dev/full 2>err
        rc=$?
        expect_rc 1
        expect_err "cannot write the (help|version)"
    done
}

# skip_unless_python: ends a case that reads tables back with Python's csv module, when the
# machine has no python3.
skip_unless_python() {
    if ! command -v python3 >/dev/null; then
        echo "$case_name: skipped (no python3 to read the tables back)"
        exit 0
    fi
}
# table FILE: prints FILE's rows, fields joined by |, with CR and LF inside fields shown as
# \r and \n. Fails unless FILE is UTF-8 with a byte-order mark, every row ends in CR LF, and
# the quoting is RFC 4180's minimal one: Python's csv module must write the rows it read back
# byte for byte.
table() {
    python3 - "$1" <<'PY'
import csv, io, sys
data = open(sys.argv[1], 'rb').read()
if not data.startswith(b'\xef\xbb\xbf'):
    sys.exit('no byte-order mark')
text = data[3:].decode('utf-8')
rows = list(csv.reader(io.StringIO(text, newline='')))
again = io.StringIO(newline='')
csv.writer(again, lineterminator='\r\n').writerows(rows)
if again.getvalue() != text:
    sys.exit('rows not ended by CR LF or quoted other than RFC 4180 asks')
for row in rows:
    print('|'.join(f.replace('\r', '\\r').replace('\n', '\\n') for f in row))
PY
}
# expect_table FILE EXPECTED_ROWS: FILE read back by table gives exactly the rows (one a line).
expect_table() {
    local got
    got=$(table "$1" 2>&1) || { fail "$1 is not a proper table: $got"; return; }
    [[ $got == "$2" ]] || fail "$1 holds other rows than expected:
$(diff <(printf '%s\n' "$2") <(printf '%s\n' "$got") | head -20)"
}
# rows TEXT PREFIX SUFFIX: each line of TEXT as PREFIX|line|SUFFIX (either may be empty).
rows() {
    printf '%s' "$1" | while IFS= read -r line; do
        printf '%s%s%s\n' "${2:+$2|}" "$line" "${3:+|$3}"
    done
}
google_header='Campaign|Ad group|Keyword|Criterion Type'
microsoft_header=$'Type|Status|Id|Parent Id|Campaign|Ad Group|Client Id|Modified Time|Keyword|Match Type|Name\nFormat Version||||||||||6.0'
# microsoft_rows TEXT TYPE CAMPAIGN ADGROUP MATCH: the bulk records of TEXT's keywords.
microsoft_rows() {
    rows "$1" "$2|Active|||$3|$4||" "$5|"
}

case_export_formats() {
    skip_unless_python
    worked_lists
    # The default is today's text, and --format text is the same.
    run --eol lf -b -e list1.txt list2.txt list3.txt
    expect_rc 0
    cp out default.txt
    run --eol lf -b -e --format text list1.txt list2.txt list3.txt
    expect_rc 0
    expect_same out default.txt
    expect_file out "$(in_forms "$triples_broad" be)"$'\n'

    # Each table, for Results 2 and (with --pairs) Results 1; --eol leaves tables in CR LF.
    run --eol lf -b -e --format google-ads-editor list1.txt list2.txt list3.txt \
        -o triples.csv --pairs pairs.csv --count
    expect_rc 0
    expect_file err $'16\nResults 1: 1 ad group: 4 broad, 4 exact keywords.\nResults 2: 1 ad group: 8 broad, 8 exact keywords.\n'
    expect_table triples.csv "$google_header
$(rows "$triples_broad" 'Campaign 1|Ad group 1' Broad)
$(rows "$triples_broad" 'Campaign 1|Ad group 1' Exact)"
    expect_table pairs.csv "$google_header
$(rows "$pairs_broad" 'Campaign 1|Ad group 1' Broad)
$(rows "$pairs_broad" 'Campaign 1|Ad group 1' Exact)"

    run -p --format microsoft-ads --campaign Shoes --ad-group All list1.txt list2.txt \
        list3.txt -o triples.csv
    expect_rc 0
    expect_no_err
    expect_table triples.csv "$microsoft_header
$(microsoft_rows "$triples_broad" Keyword Shoes All Phrase)"

    run -bpe --format csv list1.txt list2.txt -o pairs.csv
    expect_rc 0
    local expected
    expected=$(printf '%s' "$pairs_broad" | while IFS= read -r line; do
        printf '%s|Broad\n%s|Phrase\n%s|Exact\n' "$line" "$line" "$line"
    done)
    expect_table pairs.csv "Keyword|Match Type
$expected"
}

case_export_negatives() {
    skip_unless_python
    printf 'red\n' >list1.txt
    printf 'shoes\n' >list2.txt
    local both=$'red shoes\nshoes red\n'
    run --eol lf --negative -bpe list1.txt list2.txt
    expect_rc 0
    expect_file out $'-red shoes\n-"red shoes"\n-[red shoes]\n-shoes red\n-"shoes red"\n-[shoes red]\n'
    local flag type
    for flag in b p e; do
        case $flag in b) type=Broad ;; p) type=Phrase ;; e) type=Exact ;; esac
        run --eol lf --negative -$flag list1.txt list2.txt
        expect_rc 0
        expect_file out "$(in_forms "$both" $flag | sed 's/^/-/')"$'\n'
        run --negative -$flag --format google-ads-editor list1.txt list2.txt -o g.csv
        expect_rc 0
        expect_table g.csv "$google_header
$(rows "$both" 'Campaign 1|Ad group 1' "Negative $type")"
        run --negative -$flag --format csv list1.txt list2.txt -o c.csv
        expect_rc 0
        expect_table c.csv "Keyword|Match Type
$(rows "$both" '' "Negative $type")"
    done
    # Microsoft Advertising has no negative broad match: those rows are left out, and said so.
    run --negative -bpe --format microsoft-ads list1.txt list2.txt -o m.csv --count
    expect_rc 0
    expect_err "2 negative broad keywords left out"
    expect_err "^4$"
    expect_table m.csv "$microsoft_header
Ad Group Negative Keyword|Active|||Campaign 1|Ad group 1|||red shoes|Phrase|
Ad Group Negative Keyword|Active|||Campaign 1|Ad group 1|||red shoes|Exact|
Ad Group Negative Keyword|Active|||Campaign 1|Ad group 1|||shoes red|Phrase|
Ad Group Negative Keyword|Active|||Campaign 1|Ad group 1|||shoes red|Exact|"
}

# A keyword over Google's limits, one with a refused character, and a fine one.
failing_lists() {
    printf 'shoes!\nboots\n%s\n' "$(printf 'x%.0s' {1..78})" >list1.txt
    printf 'red\n' >list2.txt
}

case_check_report() {
    skip_unless_python
    failing_lists
    local long
    long=$(printf 'x%.0s' {1..78})
    printf 'keep\n' >report.csv
    run --eol lf -b -e --check google --report report.csv list1.txt list2.txt -o result.txt
    expect_rc 0
    # Nothing is dropped without --drop-invalid.
    expect_file result.txt "$(in_forms $'shoes! red\nred shoes!\nboots red\nred boots\n'"$long red"$'\n'"red $long"$'\n' be)"$'\n'
    expect_err "^Results 2: Google Ads: 8 of 12 lines fail$"
    expect_err "4 lines: more than 80 characters \($long red, red $long, \[$long red\], \.\.\.\)"
    expect_err "4 lines: characters other than letters.*: \(shoes! red, red shoes!, \[shoes! red\], \.\.\.\)"
    local reason='characters other than letters, digits, space and # $ & _ - " [ ] '"'"' + . / :'
    expect_table report.csv "Keyword|Match Type|Reasons
shoes! red|Broad|$reason
red shoes!|Broad|$reason
$long red|Broad|more than 80 characters
red $long|Broad|more than 80 characters
shoes! red|Exact|$reason
red shoes!|Exact|$reason
$long red|Exact|more than 80 characters
red $long|Exact|more than 80 characters"

    # Results 1 is checked and reported as well; an export table is checked as it is written.
    run -e --check amazon --negative --report report.csv --format csv list1.txt list2.txt \
        -o result.csv --pairs pairs.csv
    expect_rc 0
    expect_err "^Results 1: Amazon Ads: 2 of 6 lines fail$"
    expect_err "^Results 2: Amazon Ads: 2 of 6 lines fail$"
    [[ $(table report.csv | wc -l) == 5 ]] || fail "the report should hold 4 rows: $(table report.csv)"
    run -b --check microsoft --negative list1.txt list2.txt -o result.txt
    expect_rc 0
    expect_err "^Results 2: Microsoft Advertising: 6 of 6 lines fail$"
    expect_err "6 lines: negative broad match is not offered"

    # The report is an output like the others: checked first, never half written, never the
    # same file as a result.
    printf 'keep\n' >report.csv
    run --check google --report no-such-folder/report.csv list1.txt list2.txt -o result.txt
    expect_rc 1
    expect_err "cannot write 'no-such-folder/report.csv'"
    run --check google --report result.txt list1.txt list2.txt -o result.txt
    expect_rc 2
    expect_err "same file"
    expect_file report.csv $'keep\n'
    expect_no_temporaries
    run --check yahoo list1.txt
    expect_rc 2
    expect_err "google, microsoft, amazon"
    run --report report.csv list1.txt
    expect_rc 2
    expect_err "--report needs --check"
    expect_file report.csv $'keep\n'
}

case_drop_invalid() {
    skip_unless_python
    failing_lists
    run --eol lf -bpe --check google --drop-invalid --count list1.txt list2.txt
    expect_rc 0
    # A keyword fails as a whole: none of its forms stays, and the count says what is left.
    expect_file out "$(in_forms $'boots red\nred boots\n' bpe)"$'\n'
    expect_err "^Results 2: 12 lines of failing keywords dropped \(every form of such a keyword\); 6 kept$"
    expect_err "^6$"
    run -b --check google --drop-invalid --format google-ads-editor --ad-group-from 1 \
        list1.txt list2.txt -o kept.csv --count
    expect_rc 0
    expect_err "^2$"
    expect_table kept.csv "$google_header
Campaign 1|boots|boots red|Broad
Campaign 1|boots|red boots|Broad"
    run --drop-invalid list1.txt list2.txt
    expect_rc 2
    expect_err "--drop-invalid needs --check"
}

case_export_names_quoted() {
    skip_unless_python
    worked_lists
    # A quote at either end of a line is taken as a marker, so this one stands inside.
    printf 'red, dark\nsay "hi" now\n' >list1.txt
    run -e --format google-ads-editor --campaign 'Shoes, "Best"' --ad-group $' \tTwo, "2" ' \
        list1.txt list2.txt -o g.csv
    expect_rc 0
    expect_table g.csv "$google_header
Shoes, \"Best\"|Two, \"2\"|red, dark shoes|Exact
Shoes, \"Best\"|Two, \"2\"|shoes red, dark|Exact
Shoes, \"Best\"|Two, \"2\"|say \"hi\" now shoes|Exact
Shoes, \"Best\"|Two, \"2\"|shoes say \"hi\" now|Exact"
    run -e --format microsoft-ads --campaign 'a "b"' --ad-group-from 1 list1.txt list2.txt -o m.csv
    expect_rc 0
    expect_table m.csv "$microsoft_header
Keyword|Active|||a \"b\"|red, dark|||red, dark shoes|Exact|
Keyword|Active|||a \"b\"|red, dark|||shoes red, dark|Exact|
Keyword|Active|||a \"b\"|say \"hi\" now|||say \"hi\" now shoes|Exact|
Keyword|Active|||a \"b\"|say \"hi\" now|||shoes say \"hi\" now|Exact|"
    # A name that would break a row, or run in a spreadsheet, is refused before any work.
    printf 'keep\n' >g.csv
    local args
    for args in "--campaign \$'a\\nb'" "--ad-group \$'Two\\r\\nlines'" "--ad-group ' '" \
                "--campaign '=1+1'"; do
        eval "run -e --format google-ads-editor $args list1.txt list2.txt -o g.csv"
        expect_rc 2
        expect_err "^lexiweave(-cli)?: --(campaign|ad-group): the name "
    done
    expect_file g.csv $'keep\n'
}

case_ad_group_from() {
    skip_unless_python
    worked_lists
    local n group
    for n in 1 2 3; do
        run --format google-ads-editor --ad-group-from $n list1.txt list2.txt list3.txt \
            -o triples.csv --pairs pairs.csv
        expect_rc 0
        case $n in
            1) group=(red red red red blue blue blue blue) ;;
            2) group=(shoes shoes shoes shoes shoes shoes shoes shoes) ;;
            3) group=(cheap cheap cheap cheap cheap cheap cheap cheap) ;;
        esac
        local i=0 expected=$google_header line
        while IFS= read -r line; do
            expected+=$'\n'"Campaign 1|${group[i]}|$line|Broad"
            i=$((i + 1))
        done <<<"${triples_broad%$'\n'}"
        expect_table triples.csv "$expected"
        # Results 1 holds no keyword of LIST3: its rows take the --ad-group name.
        if [[ $n == 3 ]]; then
            expect_table pairs.csv "$google_header
$(rows "$pairs_broad" 'Campaign 1|Ad group 1' Broad)"
        fi
    done
    # "b a" is made first by a with b (reversed), later by b with a: it keeps a's group, in
    # every form.
    printf 'a\nb\n' >list1.txt
    printf 'b\na\n' >list2.txt
    run -b -e --format csv list1.txt list2.txt --ad-group-from 1
    expect_rc 2
    expect_err "--ad-group-from needs --format google-ads-editor or microsoft-ads"
    run -b -e --format google-ads-editor --ad-group G list1.txt list2.txt --ad-group-from 1 -o g.csv
    expect_rc 0
    expect_table g.csv "$google_header
Campaign 1|a|a b|Broad
Campaign 1|a|b a|Broad
Campaign 1|a|a a|Broad
Campaign 1|b|b b|Broad
Campaign 1|a|a b|Exact
Campaign 1|a|b a|Exact
Campaign 1|a|a a|Exact
Campaign 1|b|b b|Exact"
    run --format google-ads-editor --ad-group-from 3 list1.txt list2.txt
    expect_rc 2
    expect_err "--ad-group-from 3 needs LIST3"
    run --format google-ads-editor --ad-group-from 4 list1.txt list2.txt
    expect_rc 2
}

case_help_campaign_options() {
    run --help
    expect_rc 0
    local option
    for option in --check --drop-invalid --report --negative --format --campaign --ad-group \
                  --ad-group-from google-ads-editor microsoft-ads; do
        grep -q -- "$option" out || fail "--help does not mention $option"
    done
    grep -q -- "--format google-ads-editor.*--check google" out ||
        fail "--help shows no example of a checked editor export"
    awk 'length($0) > 80 { exit 1 }' out || fail "--help has lines over 80 columns"
}

# The lists of the help's worked example of patterns: modifiers, shoes and places.
shop_lists() {
    printf 'cheap\nwaterproof\n' >cheap.txt
    printf 'running shoes\nhiking boots\n' >shoes.txt
    printf 'london\nnear me\n' >places.txt
}
shoes_alone=$'running shoes\nhiking boots\n'
shoes_in_places=$'running shoes london\nrunning shoes near me\nhiking boots london\nhiking boots near me\n'
cheap_shoes_in_places=$'cheap running shoes london\ncheap running shoes near me\ncheap hiking boots london\ncheap hiking boots near me\nwaterproof running shoes london\nwaterproof running shoes near me\nwaterproof hiking boots london\nwaterproof hiking boots near me\n'

case_patterns() {
    shop_lists
    # The help's worked example, run as the help writes it.
    run --help
    local example
    example=$(grep -E '^  lexiweave(-cli)? cheap.txt shoes.txt places.txt --pattern' out) ||
        fail "--help shows no worked example of patterns"
    example=${example#*places.txt }
    example=${example%$'\r'}
    eval "run --eol lf cheap.txt shoes.txt places.txt $example"
    expect_rc 0
    expect_file out "$shoes_alone$shoes_in_places$cheap_shoes_in_places"
    expect_file err $'14\npattern 2: 2\npattern 2 3: 4\npattern 1 2 3: 8\n'
    grep -q "^error 14, then pattern 2: 2, pattern 2 3: 4 and pattern 1 2 3: 8" <(run --help; cat out) ||
        fail "--help does not say what the worked example counts"

    # Each pattern in the order given, repeats across patterns written once (the first kept),
    # whether patterns are repeated, comma-separated or both.
    local given expected
    while IFS='|' read -r given expected; do
        eval "run --eol lf cheap.txt shoes.txt places.txt $given"
        expect_rc 0
        expect_file out "$(printf '%b' "$expected")"$'\n'
    done <<'CASES'
--pattern 2|running shoes\nhiking boots\n
--pattern "3 2"|london running shoes\nlondon hiking boots\nnear me running shoes\nnear me hiking boots\n
--pattern "2 3" --pattern 2|running shoes london\nrunning shoes near me\nhiking boots london\nhiking boots near me\nrunning shoes\nhiking boots\n
--pattern "2, 2, 2"|running shoes\nhiking boots\n
--pattern "1 3, 3"|cheap london\ncheap near me\nwaterproof london\nwaterproof near me\nlondon\nnear me\n
CASES

    # Without --pattern nothing changes: both orders, Results 2 to -o.
    run --eol lf cheap.txt shoes.txt places.txt --count
    expect_rc 0
    expect_file err $'32\n'
    grep -qx 'london cheap running shoes' out || fail "both orders lost a line: $(head -3 out)"

    # Blank lines and end spaces make no keyword and no double space; an empty list makes
    # no lines, and a pattern of it adds nothing.
    printf '  cheap \n\n\t\n' >spaced.txt
    : >empty.txt
    run --eol lf spaced.txt shoes.txt empty.txt --pattern "1 2, 3 2, 3" --count
    expect_rc 0
    expect_file out $'cheap running shoes\ncheap hiking boots\n'
    expect_file err $'2\npattern 1 2: 2\npattern 3 2: 0\npattern 3: 0\n'
}

case_pattern_counts() {
    skip_unless_python
    # Forms written one after the other still count each pattern's lines, dropped keywords
    # leave their patterns' counts, and left-out rows are taken off theirs.
    printf 'shoes!\nboots\n' >list1.txt
    printf 'red\n' >list2.txt
    run --eol lf -b -e list1.txt list2.txt --pattern "1, 1 2" --count
    expect_rc 0
    expect_file out "$(in_forms $'shoes!\nboots\nshoes! red\nboots red\n' be)"$'\n'
    expect_file err $'8\npattern 1: 4\npattern 1 2: 4\n'
    run --eol lf -b -e list1.txt list2.txt --pattern "1 2, 1" --check google --drop-invalid --count
    expect_rc 0
    expect_file out "$(in_forms $'boots red\nboots\n' be)"$'\n'
    expect_err "^4$"
    expect_err "^pattern 1 2: 2$"
    expect_err "^pattern 1: 2$"
    run -bpe list1.txt list2.txt --pattern "1, 1 2" --negative --format microsoft-ads --count \
        -o neg.csv
    expect_rc 0
    expect_err "4 negative broad keywords left out"
    expect_err "^8$"
    expect_err "^pattern 1: 4$"
    expect_err "^pattern 1 2: 4$"
    [[ $(table neg.csv | grep -c '|Phrase|$\||Exact|$') == 8 ]] || fail "neg.csv: $(table neg.csv)"
    # A pattern's count is what it wrote: the list keyword -cheap makes a negative broad
    # line, which the bulk file leaves out; its other line is written.
    printf -- '-cheap\nred\n' >minus.txt
    run -b minus.txt list2.txt --pattern "1 2" --format microsoft-ads --count -o neg.csv
    expect_rc 0
    expect_err "^1$"
    expect_err "^pattern 1 2: 1$"
}

case_pattern_refusals() {
    shop_lists
    printf 'keep\n' >result.txt
    local args message
    while IFS='|' read -r args message; do
        eval "run $args -o result.txt"
        expect_rc 2
        expect_no_out
        expect_err "^lexiweave(-cli)?: $message"
        expect_file result.txt $'keep\n'
    done <<'CASES'
cheap.txt shoes.txt --pattern "1 3"|pattern 1 3 names list 3, but only 2 lists were given$
cheap.txt shoes.txt --pattern "2, 1 2 1"|pattern 1 2 1 names list 1 twice; a pattern takes each list at most once$
cheap.txt cheap.txt cheap.txt cheap.txt cheap.txt cheap.txt cheap.txt cheap.txt cheap.txt cheap.txt --pattern 1|at most 9 keyword lists can be combined; 10 were given$
cheap.txt shoes.txt places.txt cheap.txt|4 lists were given, but without --pattern only three are combined .*--pattern "1 2 3 4"$
cheap.txt shoes.txt --pattern "1 2" --pairs pairs.txt|--pairs writes Results 1 of both orders, which --pattern replaces
cheap.txt --pattern 12|--pattern: .*"12" is not a list number$
cheap.txt --pattern "1,"|--pattern: a pattern names at least one list
cheap.txt --pattern ""|--pattern: a pattern names at least one list
cheap.txt --join tab|--join: not one of space, none: tab$
cheap.txt shoes.txt --pattern 2 --format csv --ad-group-from 1|--ad-group-from needs --format
cheap.txt shoes.txt --pattern 2 --format google-ads-editor --ad-group-from 1|--ad-group-from 1 names the ad groups after LIST1, but no --pattern takes its keywords$
cheap.txt shoes.txt --pattern 2 --format google-ads-editor --ad-group-from 3|--ad-group-from 3 needs LIST3
cheap.txt --format google-ads-editor --ad-group-from 10|--ad-group-from: a list's number, from 1 to 9, or keyword: 10$
CASES
    [[ ! -e pairs.txt ]] || fail "pairs.txt was written"
}

case_pattern_inputs() {
    # Nine lists, one from standard input and one in UTF-16; a pattern takes a value of its
    # own, so the lists after it stay lists; CR LF line ends written.
    local n
    for n in 1 2 3 4 5 6 7 8 9; do printf 'k%s\n' "$n" >list$n.txt; done
    printf '\xFF\xFE' >list4.txt
    printf 'k4\n' | iconv -f UTF-8 -t UTF-16LE >>list4.txt
    run_with_input list5.txt --eol crlf --pattern "9 8 7 6 5 4 3 2 1" list1.txt list2.txt \
        list3.txt list4.txt - list6.txt list7.txt list8.txt --pattern 5 list9.txt --count
    expect_rc 0
    expect_file out $'k9 k8 k7 k6 k5 k4 k3 k2 k1\r\nk5\r\n'
    expect_file err $'2\npattern 9 8 7 6 5 4 3 2 1: 1\npattern 5: 1\n'
    # The estimate before work counts each pattern's combinations in every form.
    shop_lists
    run -bpe cheap.txt shoes.txt places.txt --pattern "2, 2 3, 1 2 3" --max-lines 41
    expect_rc 2
    expect_err "42 lines"
    run -bpe cheap.txt shoes.txt places.txt --pattern "2, 2 3, 1 2 3" --max-lines 42 --count
    expect_rc 0
    expect_file err $'42\npattern 2: 6\npattern 2 3: 12\npattern 1 2 3: 24\n'
    # 1,000 keywords of 16,384 letters in each of two lists: some 65 GB in two patterns.
    local list
    for list in big1 big2; do
        awk -v tag=$list 'BEGIN { for (s = "a"; length(s) < 10000; ) s = s s
                                  for (i = 0; i < 1000; i++) print tag s i }' >$list.txt
    done
    run big1.txt big2.txt --pattern "1 2, 2 1" -o result.txt
    expect_rc 2
    expect_err "of memory, more than the .* free"
    [[ ! -e result.txt ]] || fail "result.txt was written"
}

case_join_none_cjk() {
    # Keywords of languages written without spaces join without one, in either mode.
    printf '鞋\n靴子\n' >shoes.txt
    printf '便宜\n' >cheap.txt
    printf '北京\n' >city.txt
    run --eol lf --join none shoes.txt cheap.txt --count
    expect_rc 0
    expect_file out $'鞋便宜\n便宜鞋\n靴子便宜\n便宜靴子\n'
    expect_file err $'4\n'
    run --eol lf --join NONE -e shoes.txt cheap.txt city.txt --pattern "2 1 3, 1"
    expect_rc 0
    expect_file out $'[便宜鞋北京]\n[便宜靴子北京]\n[鞋]\n[靴子]\n'
    run --eol lf --join space shoes.txt cheap.txt --pattern "2 1"
    expect_rc 0
    expect_file out $'便宜 鞋\n便宜 靴子\n'
}

case_line_style() {
    # Lowercasing and squeezed spaces, without patterns too: lines that differ only in letter
    # case or spacing become one, the first kept.
    printf 'Cheap\nCHEAP\nÉté\n' >list1.txt
    printf 'Red  Shoes\nred\tshoes\n' >list2.txt
    local flags expected
    while IFS='|' read -r flags expected; do
        eval "run --eol lf list1.txt list2.txt $flags"
        expect_rc 0
        expect_file out "$(printf '%b' "$expected")"$'\n'
    done <<'CASES'
--lowercase|cheap red  shoes\nred  shoes cheap\ncheap red\tshoes\nred\tshoes cheap\nété red  shoes\nred  shoes été\nété red\tshoes\nred\tshoes été\n
--squeeze-spaces|Cheap Red Shoes\nRed Shoes Cheap\nCheap red shoes\nred shoes Cheap\nCHEAP Red Shoes\nRed Shoes CHEAP\nCHEAP red shoes\nred shoes CHEAP\nÉté Red Shoes\nRed Shoes Été\nÉté red shoes\nred shoes Été\n
--lowercase --squeeze-spaces|cheap red shoes\nred shoes cheap\nété red shoes\nred shoes été\n
--lowercase --squeeze-spaces --pattern "2 1"|red shoes cheap\nred shoes été\n
--lowercase -p --pattern 1|"cheap"\n"été"\n
CASES

    # White space beyond ASCII counts as white space with --squeeze-spaces, and then passes
    # the check: no-break spaces (one at an end), ideographic spaces between Chinese words.
    printf 'red\xc2\xa0\xc2\xa0shoes\xc2\xa0\n\xe4\xbe\xbf\xe5\xae\x9c\xe3\x80\x80\xe3\x80\x80\xe9\x9e\x8b\n' >wide.txt
    run --eol lf -e --squeeze-spaces --check google wide.txt
    expect_rc 0
    expect_file out $'[red shoes]\n[\xe4\xbe\xbf\xe5\xae\x9c \xe9\x9e\x8b]\n'
    expect_err "^Results 2: Google Ads: 0 of 2 lines fail$"
    # Without it, every byte as it was.
    run --eol lf -e wide.txt
    expect_rc 0
    expect_file out "[$(sed -n 1p wide.txt)]"$'\n'"[$(sed -n 2p wide.txt)]"$'\n'
}

case_pattern_ad_groups() {
    skip_unless_python
    worked_lists
    # A pattern without the list takes the --ad-group name; any list a pattern names will do.
    run -b --format google-ads-editor --ad-group G --ad-group-from 1 list1.txt list2.txt \
        list3.txt --pattern "2, 1 2, 3 1 2" -o g.csv --count
    expect_rc 0
    expect_err "^5$"
    expect_table g.csv "$google_header
Campaign 1|G|shoes|Broad
Campaign 1|red|red shoes|Broad
Campaign 1|blue|blue shoes|Broad
Campaign 1|red|cheap red shoes|Broad
Campaign 1|blue|cheap blue shoes|Broad"
    run -e --format microsoft-ads --ad-group-from 3 list1.txt list2.txt list3.txt \
        --pattern "1, 3 2" -o m.csv
    expect_rc 0
    expect_table m.csv "$microsoft_header
Keyword|Active|||Campaign 1|Ad group 1|||red|Exact|
Keyword|Active|||Campaign 1|Ad group 1|||blue|Exact|
Keyword|Active|||Campaign 1|cheap|||cheap shoes|Exact|"
}

case_formula_fields() {
    skip_unless_python
    printf 'red\n=1+1\n@home\n' >list1.txt
    # The CSV table and the report, made for spreadsheets, write such fields as text (quoted,
    # an apostrophe first); the flag writes them as they are, for scripts.
    local bom=$'\xEF\xBB\xBF' reason
    reason='"characters other than letters, digits, space and # $ & _ - "" [ ] '"'"' + . / :; begins with = or @, which a spreadsheet runs as a formula"'
    run --format csv --check google --report report.csv list1.txt -o c.csv
    expect_rc 0
    expect_file c.csv "${bom}Keyword,Match Type"$'\r\nred,Broad\r\n"\'=1+1",Broad\r\n"\'@home",Broad\r\n'
    expect_file report.csv "${bom}Keyword,Match Type,Reasons"$'\r\n"\'=1+1",Broad,'"$reason"$'\r\n"\'@home",Broad,'"$reason"$'\r\n'
    run --format csv --check google --report report.csv --no-formula-guard list1.txt -o c.csv
    expect_rc 0
    expect_file c.csv "${bom}Keyword,Match Type"$'\r\nred,Broad\r\n=1+1,Broad\r\n@home,Broad\r\n'
    expect_file report.csv "${bom}Keyword,Match Type,Reasons"$'\r\n=1+1,Broad,'"$reason"$'\r\n@home,Broad,'"$reason"$'\r\n'
    expect_no_temporaries
    # The editors' tables keep keywords as they are, and say so before writing; the example
    # shows a control code by its value. A list with control codes is no text unless its
    # encoding is named.
    printf '=a\033[2Jb\n' >>list1.txt
    local format
    for format in google-ads-editor microsoft-ads; do
        run --format $format -e --encoding utf-8 list1.txt -o e.csv
        expect_rc 0
        expect_err '^Results 2: 3 keywords begin with = or @, which a spreadsheet runs as a formula \(\[=1\+1\], \.\.\.\); the .+ table keeps keywords as they are$'
        table e.csv | grep -q '|=1+1|Exact' || fail "$format: =1+1 was not kept as it is"
    done
    printf '@\033[2J\n' >list2.txt
    run --format google-ads-editor --encoding utf-8 list2.txt -o e.csv
    expect_rc 0
    expect_err '^Results 2: 1 keyword begins with = or @, .* \(@\\x1B\[2J\); '
    run --format text --encoding utf-8 list1.txt -o t.txt
    expect_no_err
}

case_standard_output_named_twice() {
    skip_unless_posix
    worked_lists
    printf 'old\n' >pairs.txt
    # -o is standard output by default; any other name of it is the same file.
    local name
    for name in - /dev/stdout /dev/fd/1 /proc/self/fd/1 out; do
        run list1.txt list2.txt list3.txt -o /dev/stdout --pairs "$name"
        expect_rc 2
        expect_err "^lexiweave: -o '/dev/stdout' .*and --pairs '$name'.* name the same file$"
        expect_no_out
    done
    run --check google list1.txt --report /proc/self/fd/1
    expect_rc 2
    expect_err "^lexiweave: -o '-' \(standard output\) and --report '/proc/self/fd/1' name the same file$"
    printf 'old\n' >log.txt
    "${cli[@]}" list1.txt list2.txt --pairs log.txt >>log.txt 2>err
    rc=$?
    expect_rc 2
    expect_err "name the same file"
    expect_file log.txt $'old\n'
    expect_file pairs.txt $'old\n'
    # Another file is another output.
    run --eol lf list1.txt list2.txt --pairs /dev/fd/2
    expect_rc 0
}

case_descriptors_written_in_place() {
    skip_unless_posix
    worked_lists
    printf 'old\n' >log.txt
    # Appended to as the descriptor was opened (>>), by any name of it; never replaced.
    ln -s /dev/fd/3 to-three
    local name
    for name in /dev/fd/3 /proc/self/fd/3 to-three; do
        "${cli[@]}" --eol lf list1.txt list2.txt -o "$name" 3>>log.txt >out 2>err
        rc=$?
        expect_rc 0
        expect_no_out
    done
    expect_file log.txt "old"$'\n'"$pairs_broad$pairs_broad$pairs_broad"
    [[ -L to-three ]] || fail "the link was replaced"
    # Written at the descriptor's own place: 3<> writes over the start of the file.
    printf '%s\n' 01234567890123456789012345678901234567890123456789 >over.txt
    "${cli[@]}" --eol lf list1.txt list2.txt -o /dev/fd/3 3<>over.txt 2>err
    expect_file over.txt "$pairs_broad"$'23456789\n'
    # A pipe is written as a stream, and a reader that goes away is said as it is.
    big_lists 300 300 0
    "${cli[@]}" list1.txt list2.txt -o /dev/fd/3 --pairs p.txt 3> >(head -c 10 >/dev/null) 2>err
    rc=$?
    expect_rc 1
    expect_err "^lexiweave: the reader of '/dev/fd/3' closed the pipe; no file was replaced$"
    "${cli[@]}" list1.txt list2.txt -o /dev/stdout --pairs p.txt 2>err | head -c 10 >/dev/null
    rc=${PIPESTATUS[0]}
    expect_rc 1
    expect_err "^lexiweave: the reader of '/dev/stdout' closed the pipe; no file was replaced$"
    [[ ! -e p.txt ]] || fail "p.txt was written"
    # Checked before any work.
    run list1.txt -o /dev/fd/7
    expect_rc 1
    expect_err "^lexiweave: cannot write '/dev/fd/7': descriptor 7 is not open$"
    "${cli[@]}" list1.txt --pairs /dev/fd/3 3<list1.txt >out 2>err
    rc=$?
    expect_rc 1
    expect_err "descriptor 3 is open for reading only"
    expect_no_out
    expect_no_temporaries
}

# The status an interrupt by that name ends the run with: on Windows the console's Ctrl-C and
# Ctrl-Break give 130 and its close 129.
interrupted_status() {
    case $1 in
        INT) echo 130 ;;
        TERM) if $windows; then echo 130; else echo 143; fi ;;
        HUP) echo 129 ;;
        KILL) echo 137 ;;
    esac
}

# A commit of -o, --pairs and a new --report, failed or interrupted at each of its steps:
# before the last rename every old file comes back and the status says so; after it the new
# set stands, the old files' second names go and the status is 0.
case_commit_interrupted_or_failed() {
    failing_lists
    local fault status new
    for fault in 1:fail 2:fail 3:fail 1:TERM 2:INT 3:HUP 3:TERM \
        flush1:fail flush2:INT flush3:TERM drop1:INT drop2:TERM drop3:HUP drop1:TERM; do
        printf 'old\n' >result.txt
        printf 'old\n' >pairs.txt
        rm -f report.csv
        run_with_fault "$fault" --check google list1.txt list2.txt -o result.txt --pairs pairs.txt \
            --report report.csv
        new=false
        case $fault in
            flush*|drop*) status=0 new=true ;;
            *:fail) status=1 ;;
            *) status=$(interrupted_status "${fault#*:}") ;;
        esac
        expect_rc "$status"
        [[ $fault == [0-9]:fail ]] &&
            expect_err "^lexiweave(-cli)?: cannot replace '.+': .+; no file was replaced$"
        [[ $fault == flush*:fail ]] &&
            expect_err "^lexiweave(-cli)?: the files were replaced, but the system could not confirm they are on the disk \(the flush failed\)$"
        if $new; then
            [[ -s report.csv && $(wc -l <result.txt) == 6 && $(wc -l <pairs.txt) == 6 ]] ||
                fail "$fault: the new set is not in place"
        else
            expect_file result.txt $'old\n'
            expect_file pairs.txt $'old\n'
            [[ ! -e report.csv ]] || fail "$fault: report.csv, which was not there, was left"
        fi
        expect_no_temporaries
    done
    # The shipped tool knows nothing of the faults.
    export LEXIWEAVE_TEST_RENAME_FAULT=1:fail
    run --check google list1.txt list2.txt -o result.txt --pairs pairs.txt --report report.csv
    unset LEXIWEAVE_TEST_RENAME_FAULT
    expect_rc 0
    [[ -s report.csv && $(wc -l <result.txt) == 6 && $(wc -l <pairs.txt) == 6 ]] ||
        fail "the set was not written whole"
}

# Interrupts that come at any moment, as a user's: every run ends with every old file or
# every new one, and the status says which. On Windows the console's handler runs on a thread
# of its own beside the run, let loose at each step; elsewhere real signals at random times.
case_interrupts_at_any_moment_leave_one_set() {
    big_lists 300 300 0
    local round status fault took=0 start
    if ! $windows; then
        # Signals spread over one run's time, its end included.
        start=$(date +%s%N)
        "${cli[@]}" list1.txt list2.txt -o result.txt --pairs pairs.txt >out 2>err </dev/null
        took=$((($(date +%s%N) - start) / 1000))
    fi
    for round in $(seq 100); do
        printf 'old\n' >result.txt
        printf 'old\n' >pairs.txt
        if $windows; then
            fault=$(((round - 1) % 3 + 1))
            ((round > 3)) && fault=drop$fault
            ((round > 6)) && fault=flush${fault#drop}
            ((round > 9)) && break
            LEXIWEAVE_TEST_RENAME_FAULT=$fault:INT~ "${faulty_cli[@]}" list1.txt list2.txt \
                -o result.txt --pairs pairs.txt >out 2>err </dev/null
            status=$?
        else
            "${cli[@]}" list1.txt list2.txt -o result.txt --pairs pairs.txt >out 2>err </dev/null &
            local pid=$!
            sleep "$(printf '%d.%06d' 0 $(((RANDOM * 32768 + RANDOM) % (took + took / 5 + 1) % 1000000)))"
            kill -TERM "$pid" 2>/dev/null
            wait "$pid"
            status=$?
        fi
        case $status in
            0) [[ $(wc -l <result.txt) == 180000 && $(wc -l <pairs.txt) == 180000 ]] ||
                   fail "round $round: status 0 without the new set" ;;
            130|143)
                expect_file result.txt $'old\n'
                expect_file pairs.txt $'old\n' ;;
            *) fail "round $round: status $status: $(cat err)" ;;
        esac
        expect_no_temporaries
    done
}

# Killed outright, the run leaves its temporary files: the staged ones, or the old files'
# second names. The next run into the folder removes them, and nothing else that looks like
# them: a name of another form, a folder, one in use by a run still going.
case_stale_temporaries_removed() {
    failing_lists
    local fault left
    for fault in 2:KILL drop2:KILL; do
        printf 'old\n' >result.txt
        printf 'old\n' >pairs.txt
        run_with_fault "$fault" --check google list1.txt list2.txt -o result.txt --pairs pairs.txt
        expect_rc "$(interrupted_status KILL)"
        left=$(find . -name '.lw*.tmp' | wc -l)
        ((left > 0)) || fail "$fault: the killed run left no temporary file to find"
        mkdir -p .lwfolder1.tmp
        printf 'mine\n' >.lwNOTOURS.tmp
        printf 'mine\n' >.lwshort.tmp
        run --eol lf list1.txt list2.txt -o result.txt
        expect_rc 0
        expect_no_err
        [[ $(find . -name '.lw*.tmp' -type f | sort | tr '\n' ' ') == "./.lwNOTOURS.tmp ./.lwshort.tmp " ]] ||
            fail "$fault: after the next run: $(find . -name '.lw*' | tr '\n' ' ')"
        [[ -d .lwfolder1.tmp ]] || fail "$fault: a folder of that name was removed"
        rm -rf .lwfolder1.tmp .lwNOTOURS.tmp .lwshort.tmp
    done
    # A run still going, held at its first rename with its files staged and the old files'
    # second names made, keeps them: the run beside it leaves them alone, and it commits. A
    # second name is held from the moment it is made, so seeing it is seeing it held.
    printf 'old\n' >result.txt
    printf 'old\n' >pairs.txt
    rm -f lexiweave-test-go
    LEXIWEAVE_TEST_RENAME_FAULT=1:PAUSE "${faulty_cli[@]}" --eol lf list1.txt list2.txt \
        -o result.txt --pairs pairs.txt >paused.out 2>paused.err </dev/null &
    local paused=$! waited
    for waited in $(seq 600); do
        (($(find . -name '.lw*.tmp' | wc -l) >= 4)) && break
        sleep 0.1
    done
    ((waited < 600)) || fail "the paused run never staged its files"
    run --eol lf list1.txt list2.txt -o beside.txt
    expect_rc 0
    (($(find . -name '.lw*.tmp' | wc -l) == 4)) || fail "the run beside removed a run's files"
    touch lexiweave-test-go
    wait "$paused"
    rc=$?
    expect_rc 0
    [[ $(wc -l <result.txt) == 6 && $(wc -l <pairs.txt) == 6 ]] ||
        fail "the paused run did not commit: $(cat paused.err)"
    rm -f lexiweave-test-go
    expect_no_temporaries
    $windows && return
    # Held by a run still going (its lock), or newer than this run: left alone. The holder
    # says when it has the lock and keeps it until told, however slow the machine.
    printf 'in use\n' >.lwaaaaaaaa.tmp
    printf 'stale\n' >.lwbbbbbbbb.tmp
    touch -d '1 hour ago' .lwaaaaaaaa.tmp .lwbbbbbbbb.tmp
    rm -f held release
    (flock -s 9 && : >held && until [[ -e release ]]; do sleep 0.05; done) 9<.lwaaaaaaaa.tmp &
    local holder=$!
    for waited in $(seq 600); do
        [[ -e held ]] && break
        sleep 0.1
    done
    [[ -e held ]] || fail "the holder never took its lock"
    run --eol lf list1.txt list2.txt -o result.txt
    expect_rc 0
    [[ -e .lwaaaaaaaa.tmp ]] || fail "a temporary file in use was removed"
    [[ ! -e .lwbbbbbbbb.tmp ]] || fail "a stale temporary file stayed"
    : >release
    wait "$holder"
    rm -f .lwaaaaaaaa.tmp held release
}

case_nothing_to_write() {
    printf 'bad!\nworse!\n' >bad.txt
    printf 'old\n' >result.txt
    # Known only once the check has run: the old file stays, the status is not 0.
    run --check google --drop-invalid bad.txt -o result.txt
    expect_rc 1
    expect_err "^lexiweave(-cli)?: Results 2: --drop-invalid dropped every keyword, as each fails the Google Ads check; nothing was written and no file was replaced$"
    printf -- '-red\n-blue\n' >negatives.txt
    run --format microsoft-ads negatives.txt -o result.txt
    expect_rc 1
    expect_err "Results 2: every keyword is negative broad"
    # Standard output cannot be taken back: such a table is refused before a byte of it.
    printf 'free plumber\n' >blocked.txt
    printf 'free\n' >free.txt
    for args in "--format microsoft-ads negatives.txt" \
        "--format google-ads-editor --campaign-negatives free.txt --drop-blocked blocked.txt" \
        "--format microsoft-ads -e --create-campaign --daily-budget 5 --campaign-negatives free.txt --drop-blocked blocked.txt"; do
        # shellcheck disable=SC2086 # the options split as written
        run $args
        expect_rc 1
        expect_err "; nothing was written and no file was replaced$"
        expect_file out ""
    done
    # With --pairs, what Results 2 wrote to standard output before Results 1 was refused is
    # said to be there.
    printf 'a\n' >a.txt
    printf 'b\n' >b.txt
    printf 'c\n' >c.txt
    printf '[a b]\n[b a]\n' >pairs.txt
    run -e --format google-ads-editor --campaign-negatives pairs.txt --drop-blocked \
        --pairs pairs.csv a.txt b.txt c.txt
    expect_rc 1
    expect_err "^lexiweave(-cli)?: Results 1: --drop-blocked left out every keyword, as a negative blocks each; no file was replaced, but standard output already holds what was written before$"
    [[ -e pairs.csv ]] && fail "pairs.csv written"
    # Known from the options: refused before any work.
    run --negative --format microsoft-ads bad.txt -o result.txt
    expect_rc 2
    expect_err "would write no keyword: Microsoft Advertising takes negative keywords as phrase or exact only"
    expect_file result.txt $'old\n'
    expect_no_temporaries
    # Keywords left, or none to begin with: written as before.
    run --negative -b -e --format microsoft-ads bad.txt -o result.txt
    expect_rc 0
    : >empty.txt
    run --check google --drop-invalid empty.txt -o result.txt
    expect_rc 0
    expect_file result.txt ""
}

# Ad groups as the platforms take them: one per keyword, split at a limit, each given the
# others' keywords as negatives, created by a Microsoft bulk file, with a bid and a page.
case_ad_group_shapes() {
    skip_unless_python
    printf 'red\nblue\n' >list1.txt
    printf 'shoes\n' >list2.txt
    run -b -e --format google-ads-editor --ad-group-from keyword list1.txt list2.txt \
        -o g.csv --count
    expect_rc 0
    expect_table g.csv "$google_header
Campaign 1|red shoes|red shoes|Broad
Campaign 1|shoes red|shoes red|Broad
Campaign 1|blue shoes|blue shoes|Broad
Campaign 1|shoes blue|shoes blue|Broad
Campaign 1|red shoes|red shoes|Exact
Campaign 1|shoes red|shoes red|Exact
Campaign 1|blue shoes|blue shoes|Exact
Campaign 1|shoes blue|shoes blue|Exact"
    expect_err "^Results 2: 4 ad groups: 4 broad, 4 exact keywords\.$"

    # Split in order at 3, each part given the other part's keywords.
    run -e --format google-ads-editor --ad-group-from 2 --max-per-ad-group 3 \
        --negative-sculpting --max-cpc 0.75 --final-url 'https://shoes.example/?a=1,2' \
        list1.txt list2.txt -o g.csv --count
    expect_rc 0
    expect_table g.csv "Campaign|Ad group|Keyword|Criterion Type|Max CPC|Final URL
Campaign 1|shoes|red shoes|Exact|0.75|https://shoes.example/?a=1,2
Campaign 1|shoes|shoes red|Exact|0.75|https://shoes.example/?a=1,2
Campaign 1|shoes|blue shoes|Exact|0.75|https://shoes.example/?a=1,2
Campaign 1|shoes (2)|shoes blue|Exact|0.75|https://shoes.example/?a=1,2
Campaign 1|shoes|shoes blue|Negative Exact||
Campaign 1|shoes (2)|red shoes|Negative Exact||
Campaign 1|shoes (2)|shoes red|Negative Exact||
Campaign 1|shoes (2)|blue shoes|Negative Exact||"
    expect_err "1 ad group was split"
    expect_err "4 negative exact keywords added"

    run -p --format microsoft-ads --ad-group-from 1 --create-ad-groups list1.txt list2.txt \
        -o m.csv
    expect_rc 0
    expect_table m.csv "$microsoft_header
Ad Group|Paused|||Campaign 1|red|||||
Keyword|Active|||Campaign 1|red|||red shoes|Phrase|
Keyword|Active|||Campaign 1|red|||shoes red|Phrase|
Ad Group|Paused|||Campaign 1|blue|||||
Keyword|Active|||Campaign 1|blue|||blue shoes|Phrase|
Keyword|Active|||Campaign 1|blue|||shoes blue|Phrase|"

    # A group whose only row the bulk file leaves out (the negative broad line the list
    # keyword -cheap makes) is not in the table: no record, no sculpted negatives, not counted.
    printf -- '-cheap\nred\n' >minus.txt
    run -b --format microsoft-ads --ad-group-from 1 --negative-sculpting --create-ad-groups \
        --pattern "1 2" minus.txt list2.txt -o m.csv --count
    expect_rc 0
    expect_table m.csv "$microsoft_header
Ad Group|Paused|||Campaign 1|red|||||
Keyword|Active|||Campaign 1|red|||red shoes|Broad|"
    expect_err "^Results 2: 1 ad group: 1 broad keyword\.$"
    expect_err "^1 line left out: Microsoft Advertising takes only phrase and exact negative keywords\.$"

    # Refused before any work, with the option named.
    printf 'old\n' >kept.csv
    expect_refusals list1.txt list2.txt -o kept.csv <<'REFUSALS'
--format|google-ads-editor|--max-cpc|1,50|--max-cpc: the bid has a comma for its decimal point: write 1.50$
--format|google-ads-editor|--max-cpc|0|--max-cpc: the bid must be more than 0$
--format|microsoft-ads|--final-url|shoes.example|--final-url: the address must begin with http:// or https://$
--format|google-ads-editor|--create-ad-groups|--create-ad-groups needs --format microsoft-ads
--negative-sculpting|--negative-sculpting needs --format google-ads-editor or microsoft-ads
--format|google-ads-editor|--max-per-ad-group|many|--max-per-ad-group: not a whole number: many
REFUSALS
    # NEL (U+0085), a control character as the names' check counts them.
    run --format microsoft-ads --final-url $'https://shoes.example/\xc2\x85' list1.txt list2.txt \
        -o kept.csv
    expect_rc 2
    expect_err "^lexiweave(-cli)?: --final-url: the address holds spaces or control characters$"
    expect_file kept.csv $'old\n'

    # Known only once the table is counted: more negatives in a group than Microsoft takes.
    local i
    for i in $(seq 150); do printf 'a%s\n' "$i"; done >many1.txt
    for i in $(seq 150); do printf 'b%s\n' "$i"; done >many2.txt
    run --format microsoft-ads --ad-group-from 1 --negative-sculpting many1.txt many2.txt \
        -o kept.csv
    expect_rc 1
    expect_err "an ad group would hold 44,700 negative keywords; Microsoft Advertising takes at most 20,000 in one ad group"
    expect_file kept.csv $'old\n'
    # The rows sculpting adds count against --max-lines, which refuses as it does before any
    # work: 45,000 lines pass it, the table of 6.7 M rows does not.
    run --format google-ads-editor --ad-group-from 1 --negative-sculpting --max-lines 200000 \
        many1.txt many2.txt -o kept.csv
    expect_rc 2
    expect_err "^lexiweave(-cli)?: Results 2: the table would hold [0-9,]+ rows, more than --max-lines allows \(200,000\); nothing was written and no file was replaced$"
    expect_file kept.csv $'old\n'
    expect_no_temporaries
}

# A group's own negative is in every part a split makes of it, so the keywords it is said to
# block are those it does block, and --drop-blocked leaves out only those.
case_split_groups_keep_their_negatives() {
    skip_unless_python
    printf 'free a\nfree b\nplain c\nplain d\n-free\n' >split.txt
    run --format google-ads-editor --max-per-ad-group 2 split.txt -o g.csv
    expect_rc 0
    expect_table g.csv "$google_header
Campaign 1|Ad group 1|free a|Broad
Campaign 1|Ad group 1|free b|Broad
Campaign 1|Ad group 1 (2)|plain c|Broad
Campaign 1|Ad group 1 (2)|plain d|Broad
Campaign 1|Ad group 1|free|Negative Broad
Campaign 1|Ad group 1 (2)|free|Negative Broad"
    expect_err '^Results 2: 2 keywords are blocked by a negative keyword of their campaign or ad group'

    run --format google-ads-editor --max-per-ad-group 2 --drop-blocked split.txt -o g.csv
    expect_rc 0
    expect_table g.csv "$google_header
Campaign 1|Ad group 1|plain c|Broad
Campaign 1|Ad group 1|plain d|Broad
Campaign 1|Ad group 1|free|Negative Broad"
}

case_campaign_negatives() {
    skip_unless_python
    printf 'emergency\nfree\n' >list1.txt
    printf 'plumber\ndrain\n' >list2.txt
    printf 'free\n-"diy"\n\n[jobs]\nFree\n' >neg.txt
    run -b -e --format google-ads-editor --campaign-negatives neg.txt --ad-group-from 2 \
        --pattern "2, 1 2" list1.txt list2.txt -o g.csv --count
    expect_rc 0
    expect_table g.csv "$google_header
Campaign 1||free|Campaign Negative Broad
Campaign 1||diy|Campaign Negative Phrase
Campaign 1||jobs|Campaign Negative Exact
Campaign 1|plumber|plumber|Broad
Campaign 1|drain|drain|Broad
Campaign 1|plumber|emergency plumber|Broad
Campaign 1|drain|emergency drain|Broad
Campaign 1|plumber|free plumber|Broad
Campaign 1|drain|free drain|Broad
Campaign 1|plumber|plumber|Exact
Campaign 1|drain|drain|Exact
Campaign 1|plumber|emergency plumber|Exact
Campaign 1|drain|emergency drain|Exact
Campaign 1|plumber|free plumber|Exact
Campaign 1|drain|free drain|Exact"
    expect_err '^Results 2: 4 keywords are blocked by a negative keyword of their campaign or ad group, so Google Ads would never show them:$'
    expect_err '^  “free” \(campaign negative\) blocks 4, such as “free plumber”$'
    expect_err '^12$'
    expect_err '^pattern 1 2: 8$'
    expect_err '^Campaign negative keywords: 3\.$'
    expect_err '^4 keywords blocked by a negative were written all the same\.$'

    # Left out, and counted per pattern as what is written; Microsoft takes the broad free as
    # phrase, which blocks the phrase and exact keywords only.
    run -b -p --format microsoft-ads --campaign-negatives neg.txt --drop-blocked \
        --pattern "2, 1 2" list1.txt list2.txt -o m.csv --count
    expect_rc 0
    expect_table m.csv "$microsoft_header
Campaign Negative Keyword|Active|||Campaign 1||||free|Phrase|
Campaign Negative Keyword|Active|||Campaign 1||||diy|Phrase|
Campaign Negative Keyword|Active|||Campaign 1||||jobs|Exact|
$(microsoft_rows $'plumber\ndrain\nemergency plumber\nemergency drain\nfree plumber\nfree drain\n' Keyword 'Campaign 1' 'Ad group 1' Broad)
$(microsoft_rows $'plumber\ndrain\nemergency plumber\nemergency drain\n' Keyword 'Campaign 1' 'Ad group 1' Phrase)"
    expect_err "^--campaign-negatives 'neg.txt': 1 broad negative written as phrase: Microsoft Advertising takes negative keywords as phrase or exact only$"
    expect_err '^10$'
    expect_err '^pattern 2: 4$'
    expect_err '^pattern 1 2: 6$'
    expect_err '^2 keywords blocked by a negative were left out\.$'

    # The check applies to them, and --drop-invalid drops those that fail.
    printf 'free\n[a b c d e f g h i j k]\ncheap!\n' >badneg.txt
    run --format google-ads-editor --campaign-negatives badneg.txt --check google --drop-invalid \
        list1.txt list2.txt -o g.csv
    expect_rc 0
    expect_err "^--campaign-negatives 'badneg.txt': Google Ads: 2 of 3 lines fail"
    expect_err "^--campaign-negatives 'badneg.txt': 2 failing negatives dropped; 1 kept$"
    [[ $(table g.csv | grep -c 'Campaign Negative') == 1 ]] || fail "failing negatives written"
    # The report lists them too, before the keywords that fail, dropped or not.
    printf 'free plumber\nbad!\n' >keywords.txt
    for drop in --drop-invalid ""; do
        # shellcheck disable=SC2086 # an empty $drop is no argument
        run --format google-ads-editor --campaign-negatives badneg.txt --check google $drop \
            --report failing.csv keywords.txt -o g.csv
        expect_rc 0
        [[ $(table failing.csv | cut -d'|' -f1-2) == "Keyword|Match Type
a b c d e f g h i j k|Negative Exact
cheap!|Negative Broad
bad!|Broad" ]] || fail "the report with '$drop' holds other rows: $(table failing.csv)"
    done

    # Written as they are, as keywords are: said when a spreadsheet would run them.
    printf 'free\n-=cmd\n"@home"\n' >formulaneg.txt
    run --format google-ads-editor --campaign-negatives formulaneg.txt list1.txt -o g.csv
    expect_rc 0
    expect_err "^--campaign-negatives 'formulaneg.txt': 2 negatives begin with = or @, which a spreadsheet runs as a formula \(-=cmd, \.\.\.\); the Google Ads Editor table keeps keywords as they are$"
    [[ $(table g.csv | grep -c '=cmd|Campaign Negative Broad') == 1 ]] || fail "=cmd not written as it is"

    # A file that is not there, one that is not text, and one for a table without campaigns.
    printf 'old\n' >kept.csv
    run --format google-ads-editor --campaign-negatives missing.txt list1.txt -o kept.csv
    expect_rc 2
    expect_err "^lexiweave(-cli)?: cannot read --campaign-negatives 'missing.txt': "
    printf '\x01\x02free\n' >binary.txt
    run --format google-ads-editor --campaign-negatives binary.txt list1.txt -o kept.csv
    expect_rc 2
    expect_err "cannot read --campaign-negatives 'binary.txt'"
    # A list exported as a table would make each row one negative that blocks nothing.
    printf 'Keyword,Match type\nfree,Broad\ndiy,Phrase\n' >negatives.csv
    printf 'free\tBroad\ndiy\tPhrase\n' >negatives.txt
    for file in negatives.csv negatives.txt; do
        run --format google-ads-editor --campaign-negatives "$file" list1.txt -o kept.csv
        expect_rc 2
        expect_err "^lexiweave(-cli)?: --campaign-negatives '$file' is a table of 2 columns; give one negative keyword a line, in match syntax: free, \"free\", \[free\]$"
    done
    # One column is a list, whatever the file's name.
    printf 'free\n"diy"\n' >single.csv
    run --format google-ads-editor --campaign-negatives single.csv list1.txt -o g.csv
    expect_rc 0
    [[ $(table g.csv | grep -c 'Campaign Negative') == 2 ]] || fail "single.csv not read as negatives"
    run --format csv --campaign-negatives neg.txt list1.txt -o kept.csv
    expect_rc 2
    expect_err "--campaign-negatives needs --format google-ads-editor or microsoft-ads"
    run_with_input neg.txt --format google-ads-editor --campaign-negatives - - -o kept.csv
    expect_rc 2
    expect_err "both name standard input"
    expect_file kept.csv $'old\n'
    # Empty: said, and nothing written for the campaign.
    : >empty.txt
    run --format google-ads-editor --campaign-negatives empty.txt list1.txt -o g.csv
    expect_rc 0
    expect_err "'empty.txt': holds no negative keyword"
}

case_bids_pages_and_names() {
    skip_unless_python
    printf 'emergency\n' >list1.txt
    printf 'blocked drain\nemergency plumber\n' >list2.txt
    # The template is trimmed, as the window trims it.
    run -b -e --format google-ads-editor --ad-group-from 2 --ad-group-name '  UK | {Keyword} ' \
        --max-cpc 'exact=2.50, broad=1' --final-url 'https://flowfix.example/{ad group}?s=1' \
        --pattern "2, 1 2" --no-repeated-words list1.txt list2.txt -o g.csv --count
    expect_rc 0
    expect_table g.csv "Campaign|Ad group|Keyword|Criterion Type|Max CPC|Final URL
Campaign 1|UK | Blocked Drain|blocked drain|Broad|1|https://flowfix.example/uk-%7C-blocked-drain?s=1
Campaign 1|UK | Emergency Plumber|emergency plumber|Broad|1|https://flowfix.example/uk-%7C-emergency-plumber?s=1
Campaign 1|UK | Blocked Drain|emergency blocked drain|Broad|1|https://flowfix.example/uk-%7C-blocked-drain?s=1
Campaign 1|UK | Blocked Drain|blocked drain|Exact|2.50|https://flowfix.example/uk-%7C-blocked-drain?s=1
Campaign 1|UK | Emergency Plumber|emergency plumber|Exact|2.50|https://flowfix.example/uk-%7C-emergency-plumber?s=1
Campaign 1|UK | Blocked Drain|emergency blocked drain|Exact|2.50|https://flowfix.example/uk-%7C-blocked-drain?s=1"
    # "emergency emergency plumber" is left out, and counted as each pattern's lines are.
    expect_err '^pattern 2: 4$'
    expect_err '^pattern 1 2: 2$'
    expect_err '^Max CPC: exact 2.50, phrase none, broad 1\.$'

    # Names made from keywords follow the name rules: control characters (a tab, NEL) are
    # cleaned and said, the keywords written as they are for the check to find.
    printf 'red\tshoes\nnel\xc2\x85shoes\n' >list1.txt
    run --format microsoft-ads --ad-group-from 1 list1.txt -o m.csv
    expect_rc 0
    expect_table m.csv "$microsoft_header
Keyword|Active|||Campaign 1|red shoes|||red$(printf '\t')shoes|Broad|
Keyword|Active|||Campaign 1|nel shoes|||nel$(printf '\xc2\x85')shoes|Broad|"
    expect_err '^Results 2: 2 keywords named an ad group with control characters, written without them, such as “red\\x09shoes”\.$'

    printf 'old\n' >kept.csv
    expect_refusals list1.txt -o kept.csv <<'REFUSALS'
--format|google-ads-editor|--max-cpc|wide=1|--max-cpc: 'wide' is not a match type \(broad, phrase or exact\)$
--format|google-ads-editor|--max-cpc|exact=1,exact=2|--max-cpc: exact is given twice$
--format|google-ads-editor|--max-cpc|phrase=0|--max-cpc: the phrase bid must be more than 0$
--format|google-ads-editor|--ad-group-name|UK {keyword}|--ad-group-name names the ad groups made from keywords: it needs --ad-group-from
--format|google-ads-editor|--ad-group-from|1|--ad-group-name|Plumbing|--ad-group-name: the template holds neither \{keyword\} nor \{Keyword\}
--format|google-ads-editor|--final-url|https://a.example/{ad group}/ x|--final-url: the address holds spaces or control characters$
--format|csv|--ad-group-name|{keyword}|--ad-group-name needs --format google-ads-editor or microsoft-ads
REFUSALS
    expect_file kept.csv $'old\n'
    # A landing page that a long ad group name makes too long is refused once measured.
    printf '%s\n' "$(printf 'x%.0s' $(seq 300))" >long.txt
    run --format google-ads-editor --ad-group-from keyword \
        --final-url "https://a.example/$(printf 'p%.0s' $(seq 1800))/{ad group}" long.txt -o kept.csv
    expect_rc 1
    expect_err "the landing page of the ad group “x+” would be 2,074 characters, and the platforms take at most 2,048"
    expect_file kept.csv $'old\n'
}

case_create_campaign() {
    skip_unless_python
    printf 'plumber\n' >list1.txt
    run --format microsoft-ads --create-campaign --daily-budget ' 25.50 ' --campaign Plumbing \
        list1.txt -o m.csv --count
    expect_rc 0
    expect_table m.csv "Type|Status|Id|Parent Id|Campaign|Ad Group|Client Id|Modified Time|Keyword|Match Type|Name|Budget|Budget Type|Time Zone|Campaign Type|Language
Format Version||||||||||6.0|||||
Campaign|Paused|||Plumbing|||||||25.50|DailyBudgetStandard|GreenwichMeanTimeDublinEdinburghLisbonLondon|Search|All
Keyword|Active|||Plumbing|Ad group 1|||plumber|Broad||||||"
    expect_err '^Results 2: A Campaign record creates the campaign, paused: a Search campaign with a daily budget of 25\.50, every language, time zone London \(GMT\)\.$'
    printf 'old\n' >kept.csv
    expect_refusals list1.txt -o kept.csv <<'REFUSALS'
--format|google-ads-editor|--create-campaign|--daily-budget|50|--create-campaign needs --format microsoft-ads: a Google Ads Editor import creates a campaign it does not know
--format|microsoft-ads|--create-campaign|--create-campaign needs --daily-budget AMOUNT
--format|microsoft-ads|--daily-budget|50|--daily-budget is the budget of the campaign --create-campaign creates
--format|microsoft-ads|--create-campaign|--daily-budget|50,00|--daily-budget: the budget has a comma for its decimal point: write 50.00
--format|microsoft-ads|--create-campaign|--daily-budget|0|--daily-budget: the budget must be more than 0
REFUSALS
    expect_file kept.csv $'old\n'
}

if ! declare -F "case_$case_name" >/dev/null; then
    echo "no such case: $case_name"
    exit 2
fi
"case_$case_name"
if ((failures > 0)); then
    echo "$case_name: $failures check(s) failed"
    exit 1
fi
echo "$case_name: passed"
