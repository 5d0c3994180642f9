"""Steps of play through vimble-drive, shared by the scripts that play a whole game: each takes a
game object whose send(**command) sends one command and returns its answer."""

PACKS = 6  # coin packs in the shop, id_iap_hc_value1..6


def element(state, name):
    return next((e for e in state["elements"] if e["name"] == name), None)


def centre(e):
    b = e["bounds"]
    return b["x"] + b["width"] / 2, b["y"] + b["height"] / 2


def first_run(game):
    game.send(cmd="advance", ms=700)
    if element(game.send(cmd="state"), "popup_terms_services_ftux"):
        game.send(cmd="tap", path="popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms")
        game.send(cmd="tap", path="popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso")
    game.send(cmd="advance", ms=1000)
    game.send(cmd="billing_init", status=1, currency="EUR")
    game.send(cmd="advance", ms=50)


def purchase(game, rng, token):
    game.send(cmd="tap", path="BLOCK_HC_SC/BTN_iap")
    game.send(cmd="advance", ms=600)
    pack = rng.randrange(PACKS)
    game.send(cmd="tap", path=f"POPUP_IAP/draggerY_2/btn_iap_price{pack}")
    game.send(cmd="advance", ms=50)
    purchase = {"product": f"id_iap_hc_value{pack + 1}", "token": token, "type": "consumable"}
    game.send(cmd="payment_result", status=1, purchase=purchase)
    # One save a command, so the reference sees each: the delivery frame saves the coins with the
    # purchase's token, then confirms; the store's consume answer, a frame later, drops the token.
    game.send(cmd="advance", ms=1)
    game.send(cmd="advance", ms=50)
    game.send(cmd="advance", ms=600)
    game.send(cmd="tap", path="popup_purchased_iap/UI_box/Btn_purchased_Close")
    game.send(cmd="advance", ms=600)


def swipe_answer(game, state):
    """One swipe through the boxes in the order of the answer's characters, a frame on each, then the
    release on the last."""
    record = state["record"]
    boxes = record["GLB_ARRAY_SUFFLED_ANSWER"]
    path, free = [], list(range(4))
    for ch in record["GLB_GOOD_ANSWER_STR"]:
        index = next(i for i in free if boxes[i] == ch)
        free.remove(index)
        path.append(centre(element(state, f"THUMB_woodbox_big_{index}")))
    x, y = path[0]
    game.send(cmd="press", x=x, y=y)
    game.send(cmd="advance", ms=17)
    for x, y in path[1:]:
        game.send(cmd="move", x=x, y=y)
        game.send(cmd="advance", ms=17)
    game.send(cmd="release", x=x, y=y)


def challenge(game):
    """PLAY, one good answer (score and level move), three empty ones, quit through the finish."""
    if game.send(cmd="tap", path="BTN_start_challenge")["ok"] is False:
        return
    game.send(cmd="advance", ms=3000)  # the countdown, then the boxes
    state = game.send(cmd="state")
    record = state["record"]
    answer, boxes = record["GLB_GOOD_ANSWER_STR"], record["GLB_ARRAY_SUFFLED_ANSWER"]
    if not answer or not boxes:
        return
    swipe_answer(game, state)
    game.send(cmd="advance", ms=800)
    for _ in range(3):
        box = element(game.send(cmd="state"), "THUMB_woodbox_big_0")
        if box is None:
            break
        x, y = centre(box)
        game.send(cmd="press", x=x, y=y)
        game.send(cmd="release", x=x, y=y)
        game.send(cmd="advance", ms=1000)
    game.send(cmd="tap", path="POPUP_OUT_OF_STARS/UI_box/btn_quit")
    game.send(cmd="advance", ms=1500)
    game.send(cmd="tap", path="POPUP_CHALLENGE_FINISH/UI_box/btn_quit")
    game.send(cmd="advance", ms=1500)


def away(game):
    game.send(cmd="deactivate")
    game.send(cmd="advance", ms=100)
    game.send(cmd="activate")
    game.send(cmd="advance", ms=100)
