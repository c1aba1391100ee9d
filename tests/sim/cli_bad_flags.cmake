# Each bad command line must exit 2 and say so in exactly one line.
# Item prices are checked against the item table; --compare takes only a setting's options
# (the players and their seeds stay those of the first run) and makes its own CSV.
foreach(args "--bogus" "--players;0" "--charge;150" "--report;pie" "--perfect;x" "--pace;0" "--minutes-per-day;-1"
        "--item-price;NoSuchItem=5" "--item-price;IronOre=-3" "--item-price;IronOre=12x" "--item-price;IronOre"
        "--item-price;IronOre=2147483648" "--compare;--item-price NoSuchItem=1" "--compare;--players 5"
        "--compare;--charge 200" "--compare;--no-items;--report;milestones" "--items;/nonexistent/items.csv")
  execute_process(COMMAND ${SIM} ${args} --attempts 10 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT out STREQUAL "")
    message(FATAL_ERROR "ferrowin-sim ${args}: exit ${rc}, ${lines} lines: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${SIM} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--sell-below")
  message(FATAL_ERROR "ferrowin-sim --help: exit ${rc}")
endif()
