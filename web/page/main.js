import { d88cut } from "./api.js"; window.d88cut = d88cut;
