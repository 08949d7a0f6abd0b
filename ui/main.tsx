import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Raiz } from './core/Raiz';
import { TELAS } from './telas';
import './estilos.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Raiz telas={TELAS} />
  </StrictMode>,
);
