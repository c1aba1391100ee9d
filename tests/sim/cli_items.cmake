# A broken item table stops the run before it starts: exit 2, each bad line named on stderr.
set(table ${WORK}/broken_items.csv)
file(WRITE ${table} "id,price,prerequisites,x,y,icon\nIronOre,50,,1,2,Sprites/Items/IronOre\nCopper,ten,IronOre,3,4,Sprites/Items/Copper\nTin,5,Missing,5,6,Sprites/Items/Tin\n")
execute_process(COMMAND ${SIM} --items ${table} --players 1 --attempts 10
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "broken_items.csv:3: " OR NOT err MATCHES "broken_items.csv:4: ")
  message(FATAL_ERROR "ferrowin-sim --items broken: exit ${rc}: ${err}")
endif()

# A good table of our own is used, prices set on the command line included: the run goes.
set(table ${WORK}/own_items.csv)
file(WRITE ${table} "# two items\nid,price,prerequisites,x,y,icon\nIronOre,50,,1,2,Sprites/Items/IronOre\nCopper,70,IronOre,3,4,Sprites/Items/Copper\n")
execute_process(COMMAND ${SIM} --items ${table} --item-price Copper=0 --players 2 --attempts 200 --report levels
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^level,attempts,successes")
  message(FATAL_ERROR "ferrowin-sim --items own table: exit ${rc}: ${err}")
endif()
