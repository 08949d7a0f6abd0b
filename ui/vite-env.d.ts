/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_BACKEND_URL: string;
  readonly VITE_PUBLISHABLE_KEY: string;
  readonly VITE_TRACKING_URL: string;
  readonly VITE_MAKER_SITE: string;
  readonly VITE_MAKER_SITE_LABEL: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
